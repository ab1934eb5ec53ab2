/*
 * Makes documents of one kind, keeps them as its QObject children and lets the operator pick a
 * kind when there are several. No separate list of documents is kept, so GetDocuments depends on
 * the maker giving each document the owner it is passed. A document goes after its LastFrameClosed
 * signal reaches the template.
 */
#include "base/doc_template.h"

#include "base/document.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CDocTemplate::CDocTemplate(unsigned nIDResource, const QString& docStrings, DocumentMaker makeDocument,
                           ViewMaker makeView, QObject* parent)
    : QObject(parent), m_nIDResource(nIDResource), m_strDocStrings(docStrings),
      m_makeDocument(std::move(makeDocument)), m_makeView(std::move(makeView)) {}

QList<CDocument*> CDocTemplate::GetDocuments() const {
    return findChildren<CDocument*>(QString(), Qt::FindDirectChildrenOnly);
}

CDocument* CDocTemplate::CreateNewDocument() {
    CDocument* document = m_makeDocument(this);
    document->SetDocTemplate(this);
    // The signal comes from inside CDocument::RemoveFrame, so deletion waits for the event loop;
    // deleting at once would destroy the document under its own running method.
    connect(document, &CDocument::LastFrameClosed, this, [document] { document->deleteLater(); });
    return document;
}

void CDocTemplate::SetDefaultTitle(CDocument* document) {
    // Incremented before use, so the first title ends in 1; the count does not go down when a
    // document closes.
    document->SetTitle(GetDocString(docName) + QString::number(++m_nUntitledCount));
}

CDocTemplate* ChooseDocTemplate(const QList<CDocTemplate*>& templates, QWidget* parent) {
    if (templates.size() <= 1) {
        return templates.isEmpty() ? nullptr : templates.front();
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("New"));
    auto* list = new QListWidget(&dialog);
    for (const CDocTemplate* kind : templates) {
        list->addItem(kind->GetDocString(CDocTemplate::fileNewName));
    }
    list->setCurrentRow(0);
    auto* label = new QLabel(QObject::tr("&New"), &dialog);
    label->setBuddy(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) {
        return nullptr;
    }
    return templates[list->currentRow()];
}
