#pragma once
// CMainApp: the console's application object.

#include "framework/win_app.h"

class CMultiDocTemplate;

class CMainApp : public CWinApp {
    Q_OBJECT

public:
    CMainApp();

    bool InitInstance() override;
    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;

    void OnAppAbout();

    bool m_bFirstChildShown = false;
    CMultiDocTemplate* m_pResultTemplate = nullptr;  // owned by the document manager
};

// The running application object; null before one exists.
CMainApp* theApp();
