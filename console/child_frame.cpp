#include "child_frame.h"

#include "main_app.h"

CChildFrame::CChildFrame() = default;

bool CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWnd::PreCreateWindow(cs)) {
        return false;
    }
    cs.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    return true;
}

void CChildFrame::ActivateFrame(int nCmdShow) {
    // The first window of the run opens maximized; every later one as it is asked to.
    if (CMainApp* app = theApp(); app && !app->m_bFirstChildShown) {
        app->m_bFirstChildShown = true;
        nCmdShow = SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}
