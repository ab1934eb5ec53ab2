/*
 * Adds a status bar with its indicator panes to the MDI frame, after the base class has finished
 * its own creation; a failure in either step makes OnCreate return -1.
 */
#include "main_frame.h"

#include "res/resource.h"

namespace {

constexpr unsigned kIndicators[] = {
    ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
};

}  // namespace

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CMDIFrameWnd::PreCreateWindow(cs); }

int CMainFrame::OnCreate() {
    if (CMDIFrameWnd::OnCreate() == -1) {
        return -1;
    }
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, ID_VIEW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators)) {
        return -1;
    }
    return 0;
}

// The leading :: selects the global function, which the member of the same name would otherwise
// hide.
void CMainFrame::ShowWindow(int nCmdShow) { ::ShowWindow(this, nCmdShow); }
