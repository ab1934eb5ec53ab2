/*
 * Extends the MDI frame with a status bar that OnCreate sets up.
 */
#pragma once
// CMainFrame: the console's main window.

#include "framework/mdi_frame.h"

class CMainFrame : public CMDIFrameWnd {
    Q_OBJECT

public:
    Q_INVOKABLE CMainFrame();
    ~CMainFrame() override;

    bool PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate() override;

    void ShowWindow(int nCmdShow);
    // The reference is valid only as long as the frame lives.
    CStatusBar& StatusBar() { return m_wndStatusBar; }

private:
    CStatusBar m_wndStatusBar;
};
