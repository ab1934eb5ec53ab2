#include "results/text_view.h"

#include "results/text_doc.h"

CTextView::CTextView() = default;

CTextDoc* CTextView::GetDocument() const { return qobject_cast<CTextDoc*>(CEditView::GetDocument()); }

void CTextView::OnInitialUpdate() {
    CEditView::OnInitialUpdate();
    if (CTextDoc* doc = GetDocument()) {
        SetWindowText(doc->m_strText);
    }
}

bool CTextView::OnCmdMsg(unsigned nID, CCmdUI* pUI) {
    return OnPrintCommand(nID, pUI) || CEditView::OnCmdMsg(nID, pUI);
}
