#include "framework/view.h"

#include "dialog_units.h"
#include "framework/document.h"
#include "framework/find_replace_dlg.h"
#include "framework/mdi_frame.h"
#include "framework/win_app.h"
#include "res/resource.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollArea>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

// ---- CView ----

CView::CView() = default;

CView::~CView() {
    if (m_pDocument) {
        m_pDocument->RemoveView(this);
    }
}

CMDIChildWnd* CView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CMDIChildWnd*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

void CView::OnPrint(QPrinter* printer) {
    QPainter painter(printer);  // one empty page
}

bool CView::OnPrintCommand(unsigned nID, CCmdUI* pUI) {
    switch (nID) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        return HandleCommand(pUI, true, [this, nID] { OnFilePrint(nID == ID_FILE_PRINT_DIRECT); });
    case ID_FILE_PRINT_PREVIEW:
        return HandleCommand(pUI, true, [this] { OnFilePrintPreview(); });
    default:
        return false;
    }
}

void CView::OnFilePrint(bool bDirect) {
    QPrinter& printer = AfxGetApp()->Printer();
    if (!bDirect) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    }
    OnPrint(&printer);
}

void CView::OnFilePrintPreview() {
    CWinApp* app = AfxGetApp();
    QPrintPreviewDialog dialog(&app->Printer(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { OnPrint(printer); });
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (preview && app->m_nNumPreviewPages == 2) {
        preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    }
    dialog.exec();
    if (preview) {
        app->m_nNumPreviewPages = preview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
    }
}

bool CView::OnCmdMsg(unsigned nID, CCmdUI* pUI) {
    return m_pDocument && m_pDocument->OnCmdMsg(nID, pUI);
}

// ---- CFormView ----

CFormView::CFormView(int cxDialogUnits, int cyDialogUnits)
    : m_scroll(new QScrollArea(this)), m_form(new QWidget) {
    m_form->setFont(DialogUnits::dialogFont());
    m_form->setFixedSize(DialogUnits(m_form->font()).size(cxDialogUnits, cyDialogUnits));
    m_scroll->setWidget(m_form);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

// ---- CEditView ----

CEditView::CEditView() : m_edit(new QPlainTextEdit(this)) {
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops every eight characters, so that tabbed listing columns line up as in a text file.
    m_edit->setTabStopDistance(8 * m_edit->fontMetrics().horizontalAdvance(u'0'));
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);

    connect(m_edit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_settingText && GetDocument()) {
            GetDocument()->SetModifiedFlag();
        }
    });
    connect(m_edit, &QPlainTextEdit::copyAvailable, this, &CView::commandStateChanged);
    connect(m_edit, &QPlainTextEdit::undoAvailable, this, &CView::commandStateChanged);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CView::commandStateChanged);
    connect(m_edit, &QWidget::customContextMenuRequested, this, &CEditView::OnContextMenu);

    const struct {
        QKeySequence key;
        unsigned id;
    } keys[] = {{QKeySequence::Find, ID_EDIT_FIND},
                {QKeySequence::Replace, ID_EDIT_REPLACE},
                {QKeySequence::FindNext, ID_EDIT_REPEAT}};
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.key, m_edit, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        const unsigned id = k.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { CEditView::OnCmdMsg(id, nullptr); });
    }
}

CEditView::~CEditView() = default;

void CEditView::SetWindowText(const QString& text) {
    m_settingText = true;
    m_edit->setPlainText(text);
    m_edit->document()->setModified(false);
    m_settingText = false;
}

QString CEditView::GetWindowText() const {
    QString text = m_edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

void CEditView::SerializeRaw(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.Bytes().append(GetWindowText().toUtf8());
    } else {
        SetWindowText(QString::fromUtf8(ar.Bytes()));
    }
}

bool CEditView::FindText(const QString& text, bool bNext, bool bCase) {
    if (text.isEmpty()) {
        return false;
    }
    QTextDocument::FindFlags flags;
    if (bCase) {
        flags |= QTextDocument::FindCaseSensitively;
    }
    if (!bNext) {
        flags |= QTextDocument::FindBackward;
    }
    QTextDocument* doc = m_edit->document();
    QTextCursor found = doc->find(text, m_edit->textCursor(), flags);
    if (found.isNull()) {
        QTextCursor wrap(doc);
        if (!bNext) {
            wrap.movePosition(QTextCursor::End);
        }
        found = doc->find(text, wrap, flags);
    }
    if (found.isNull()) {
        QApplication::beep();
        return false;
    }
    m_edit->setTextCursor(found);
    return true;
}

bool CEditView::ReplaceSel(const QString& find, const QString& replacement, bool bCase) {
    QTextCursor cursor = m_edit->textCursor();
    const Qt::CaseSensitivity cs = bCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.hasSelection() && cursor.selectedText().compare(find, cs) == 0) {
        cursor.insertText(replacement);
    }
    return FindText(find, true, bCase);
}

int CEditView::ReplaceAll(const QString& find, const QString& replacement, bool bCase) {
    if (find.isEmpty()) {
        return 0;
    }
    QTextDocument* doc = m_edit->document();
    const QTextDocument::FindFlags flags = bCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int count = 0;
    for (QTextCursor found = doc->find(find, 0, flags); !found.isNull();
         found = doc->find(find, found, flags)) {
        found.insertText(replacement);
        ++count;
    }
    edit.endEditBlock();
    return count;
}

void CEditView::OnPrint(QPrinter* printer) { m_edit->print(printer); }

void CEditView::OnEditFindReplace(bool bReplace) {
    if (m_findDialog) {
        m_findDialog->close();
    }
    auto* dialog = new FindReplaceDialog(bReplace, this);
    m_findDialog = dialog;
    const QString selected = m_edit->textCursor().selectedText();
    dialog->SetFindText(selected.isEmpty() || selected.contains(QChar::ParagraphSeparator) ? m_lastFind : selected);
    connect(dialog, &FindReplaceDialog::findNext, this, [this, dialog] {
        m_lastFind = dialog->FindText();
        m_lastCase = dialog->MatchCase();
        FindText(m_lastFind, true, m_lastCase);
    });
    connect(dialog, &FindReplaceDialog::replaceOne, this, [this, dialog] {
        m_lastFind = dialog->FindText();
        m_lastCase = dialog->MatchCase();
        ReplaceSel(m_lastFind, dialog->ReplaceText(), m_lastCase);
    });
    connect(dialog, &FindReplaceDialog::replaceAll, this, [this, dialog] {
        m_lastFind = dialog->FindText();
        m_lastCase = dialog->MatchCase();
        ReplaceAll(m_lastFind, dialog->ReplaceText(), m_lastCase);
    });
    dialog->show();
}

void CEditView::OnContextMenu(const QPoint& pos) {
    std::unique_ptr<QMenu> menu(m_edit->createStandardContextMenu(pos));
    menu->addSeparator();
    const bool hasText = !m_edit->document()->isEmpty();
    QAction* find = menu->addAction(QStringLiteral("Find (&F)..."), this, [this] { OnEditFindReplace(false); });
    QAction* replace = menu->addAction(QStringLiteral("Replace (&R)..."), this, [this] { OnEditFindReplace(true); });
    find->setEnabled(hasText);
    replace->setEnabled(hasText && !m_edit->isReadOnly());
    menu->exec(m_edit->viewport()->mapToGlobal(pos));
}

bool CEditView::OnCmdMsg(unsigned nID, CCmdUI* pUI) {
    const bool hasText = !m_edit->document()->isEmpty();
    const bool hasSelection = m_edit->textCursor().hasSelection();
    const bool writable = !m_edit->isReadOnly();
    switch (nID) {
    case ID_EDIT_UNDO:
        return HandleCommand(pUI, writable && m_edit->document()->isUndoAvailable(), [this] { m_edit->undo(); });
    case ID_EDIT_CUT:
        return HandleCommand(pUI, writable && hasSelection, [this] { m_edit->cut(); });
    case ID_EDIT_COPY:
        return HandleCommand(pUI, hasSelection, [this] { m_edit->copy(); });
    case ID_EDIT_PASTE:
        return HandleCommand(pUI, writable && m_edit->canPaste(), [this] { m_edit->paste(); });
    case ID_EDIT_SELECT_ALL:
        return HandleCommand(pUI, hasText, [this] { m_edit->selectAll(); });
    case ID_EDIT_FIND:
        return HandleCommand(pUI, hasText, [this] { OnEditFindReplace(false); });
    case ID_EDIT_REPLACE:
        return HandleCommand(pUI, hasText && writable, [this] { OnEditFindReplace(true); });
    case ID_EDIT_REPEAT:
        return HandleCommand(pUI, hasText && !m_lastFind.isEmpty(),
                             [this] { FindText(m_lastFind, true, m_lastCase); });
    default:
        return CView::OnCmdMsg(nID, pUI);
    }
}
