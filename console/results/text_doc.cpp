#include "results/text_doc.h"

#include "framework/view.h"

CTextDoc::CTextDoc() = default;

void CTextDoc::Serialize(CArchive& ar) {
    // The edit text is the content: the first view reads or writes it as it stands.
    if (auto* view = qobject_cast<CEditView*>(GetFirstView())) {
        view->SerializeRaw(ar);
    }
}
