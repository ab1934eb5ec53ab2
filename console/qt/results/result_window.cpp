/*
 * Creates a result document from the template, fills it and opens its frame. The text goes in
 * before the frame opens, because a CTextView copies it only once, in its constructor.
 */
#include "results/result_window.h"

#include "doc_template.h"
#include "main_app.h"
#include "main_frame.h"
#include "results/text_doc.h"
#include "latin1.h"

CTextDoc* OpenResultWindow(const QString& text, ListingRef listing) {
    CMainApp* app = theApp();
    if (!app || !app->m_pResultTemplate || !app->MainFrame()) {
        return nullptr;
    }
    auto* doc = qobject_cast<CTextDoc*>(app->m_pResultTemplate->CreateNewDocument());
    doc->SetTitle(FirstLine(text));
    doc->m_strText = text;
    if (listing && !listing->points.empty()) {
        doc->KeepListing(text, std::move(listing));
    }
    app->MainFrame()->OpenFrame(doc);
    return doc;
}

