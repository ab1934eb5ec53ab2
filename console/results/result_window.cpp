/*
 * Shows a text in a new Result window by making a document and then its frame from the
 * application's result template; a step that fails returns null.
 */
#include "results/result_window.h"

#include "framework/doc_template.h"
#include "main_app.h"
#include "results/text_doc.h"

CTextDoc* OpenResultWindow(const QString& text) {
    CMainApp* app = theApp();
    CDocTemplate* docTemplate = app ? app->m_pResultTemplate : nullptr;
    if (!docTemplate) {
        return nullptr;
    }
    CDocument* created = docTemplate->CreateNewDocument();
    auto* doc = qobject_cast<CTextDoc*>(created);
    if (!doc) {
        delete created;
        return nullptr;
    }
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
        ++end;
    }
    doc->SetTitle(text.left(end));
    // Filled in before the frame is made, since a window shows this text as it opens.
    doc->m_strText = text;
    CMDIChildWnd* frame = docTemplate->CreateNewFrame(doc, nullptr);
    if (!frame) {
        delete doc;
        return nullptr;
    }
    docTemplate->InitialUpdateFrame(frame, doc, true);
    return doc;
}
