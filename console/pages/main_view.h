#pragma once
// CMainView: the view of a "Controller" window, a form (template 101).

#include "framework/view.h"

class CMainView : public CFormView {
    Q_OBJECT

public:
    Q_INVOKABLE CMainView();

    void OnInitialUpdate() override;
    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;
};
