#include "pages/main_view.h"

#include "res/resource.h"

CMainView::CMainView() : CFormView(550, 416) { Form()->setObjectName(QString::number(IDD_ZDS4_DLL_SAMPLE_FORM)); }

void CMainView::OnInitialUpdate() { CFormView::OnInitialUpdate(); }

bool CMainView::OnCmdMsg(unsigned nID, CCmdUI* pUI) {
    // The form prints as blank pages: it has nothing to draw on paper.
    return OnPrintCommand(nID, pUI) || CFormView::OnCmdMsg(nID, pUI);
}
