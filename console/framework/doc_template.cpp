#include "framework/doc_template.h"

#include "framework/document.h"
#include "framework/mdi_frame.h"
#include "framework/styles.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "res/resources.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QVBoxLayout>

#include <algorithm>

namespace {

template <typename T>
T* Create(const QMetaObject* meta) {
    QObject* object = meta ? meta->newInstance() : nullptr;
    T* typed = qobject_cast<T*>(object);
    if (!typed) {
        delete object;
    }
    return typed;
}

// The framework's chooser of the document kind for "New".
class CNewTypeDlg : public QDialog {
public:
    CNewTypeDlg(const std::vector<CDocTemplate*>& choices, QWidget* parent)
        : QDialog(parent), m_choices(choices), m_list(new QListWidget(this)) {
        setWindowTitle(QStringLiteral("New"));
        setObjectName(QStringLiteral("CNewTypeDlg"));
        auto* label = new QLabel(QStringLiteral("&New"), this);
        label->setBuddy(m_list);
        for (CDocTemplate* choice : m_choices) {
            m_list->addItem(choice->GetDocString(CDocTemplate::fileNewName));
        }
        m_list->setCurrentRow(0);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(m_list);
        layout->addWidget(buttons);
    }

    CDocTemplate* Chosen() const {
        const int row = m_list->currentRow();
        return row >= 0 && row < static_cast<int>(m_choices.size()) ? m_choices[static_cast<size_t>(row)] : nullptr;
    }

private:
    std::vector<CDocTemplate*> m_choices;
    QListWidget* m_list;
};

}  // namespace

// ---- CDocTemplate ----

CDocTemplate::CDocTemplate(unsigned nIDResource, const QMetaObject* pDocClass, const QMetaObject* pFrameClass,
                           const QMetaObject* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass),
      m_strDocStrings(res::loadString(nIDResource)) {}

CDocTemplate::~CDocTemplate() {
    // Documents still open at shutdown; their views are gone with the main frame.
    while (!m_docList.empty()) {
        delete m_docList.back();
    }
}

QString CDocTemplate::GetDocString(DocStringIndex index) const {
    return m_strDocStrings.section(u'\n', index, index);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
    pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    CDocument* doc = Create<CDocument>(m_pDocClass);
    if (doc) {
        AddDocument(doc);
    }
    return doc;
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CMDIChildWnd* pOther) {
    (void)pOther;  // a copy is a fresh view of the same document
    CMDIChildWnd* frame = Create<CMDIChildWnd>(m_pFrameClass);
    CMDIFrameWnd* mainFrame = AfxGetMainWnd();
    if (!frame || !mainFrame) {
        delete frame;
        return nullptr;
    }
    CView* view = Create<CView>(m_pViewClass);
    // LoadFrame owns the view from here on, whether it succeeds or not.
    if (!view || !frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, mainFrame, pDoc, view)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDoc, bool bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDoc) {
    pDoc->SetTitle(GetDocString(docName) + QString::number(++m_nUntitledCount));
}

CDocument* CDocTemplate::OpenDocumentFile(const QString& path, bool bMakeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        return nullptr;
    }
    CMDIChildWnd* frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
        delete doc;
        return nullptr;
    }
    const bool ok = path.isEmpty() ? (SetDefaultTitle(doc), doc->OnNewDocument()) : doc->OnOpenDocument(path);
    if (!ok) {
        delete frame;  // the view goes with it, and with the last view the document
        return nullptr;
    }
    if (!path.isEmpty()) {
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

// ---- CDocManager ----

CDocManager::CDocManager() = default;

CDocManager::~CDocManager() {
    // Later templates first, the reverse of registration.
    while (!m_templateList.empty()) {
        m_templateList.pop_back();
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) { m_templateList.emplace_back(pTemplate); }

std::vector<CDocTemplate*> CDocManager::GetTemplates() const {
    std::vector<CDocTemplate*> templates;
    for (const auto& t : m_templateList) {
        templates.push_back(t.get());
    }
    return templates;
}

std::vector<CDocTemplate*> CDocManager::NewChoices() const {
    std::vector<CDocTemplate*> choices;
    for (const auto& t : m_templateList) {
        if (!t->GetDocString(CDocTemplate::fileNewName).isEmpty()) {
            choices.push_back(t.get());
        }
    }
    return choices;
}

void CDocManager::OnFileNew() {
    const std::vector<CDocTemplate*> choices = NewChoices();
    if (choices.empty()) {
        return;
    }
    CDocTemplate* chosen = choices.front();
    if (choices.size() > 1) {
        CNewTypeDlg dialog(choices, AfxGetMainWnd());
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        chosen = dialog.Chosen();
    }
    if (chosen) {
        chosen->OpenDocumentFile(QString());
    }
}

void CDocManager::OnFileOpen() {
    const QString path = QFileDialog::getOpenFileName(AfxGetMainWnd(), QStringLiteral("Open"), QString(),
                                                      QStringLiteral("All Files (*)"));
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

CDocument* CDocManager::OpenDocumentFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const auto& t : m_templateList) {
        for (CDocument* doc : t->GetDocuments()) {
            if (!doc->GetPathName().isEmpty() && doc->GetPathName() == absolute) {
                if (CView* view = doc->GetFirstView(); view && view->GetParentFrame()) {
                    view->GetParentFrame()->ActivateFrame();
                }
                return doc;
            }
        }
    }
    // No template has a file type of its own, so the first one registered opens every file.
    return m_templateList.empty() ? nullptr : m_templateList.front()->OpenDocumentFile(path);
}

bool CDocManager::SaveAllModified() {
    for (const auto& t : m_templateList) {
        for (CDocument* doc : std::vector<CDocument*>(t->GetDocuments())) {
            if (!doc->SaveModified()) {
                return false;
            }
        }
    }
    return true;
}
