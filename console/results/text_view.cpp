/*
 * Shows a Result document's text in an editor and searches and replaces in it. The editor is
 * filled from the document once; later edits stay in the editor and only set the document's
 * modified flag, so GetWindowText is the way to the current text. Shortcuts, context menu and
 * dialog signals all end in FindText, ReplaceSel or ReplaceAll, sharing the last search text and
 * case setting.
 */
#include "results/text_view.h"

#include "results/find_replace_dlg.h"
#include "results/text_doc.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QShortcut>

#include <memory>

CTextView::CTextView(CTextDoc* document, QWidget* parent) : QPlainTextEdit(parent), m_document(document) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops every eight characters, so that tabbed listing columns line up as in a text file.
    setTabStopDistance(8 * fontMetrics().horizontalAdvance(u'0'));
    if (document) {
        setPlainText(document->m_strText);
        // Connected after setPlainText, so that loading the text does not itself mark the document
        // as modified.
        connect(this->document(), &QTextDocument::contentsChanged, document, [document] { document->SetModifiedFlag(); });
    }
    const std::pair<QKeySequence::StandardKey, std::function<void()>> keys[] = {
        {QKeySequence::Find, [this] { OnEditFindReplace(false); }},
        {QKeySequence::Replace, [this] { OnEditFindReplace(true); }},
        {QKeySequence::FindNext, [this] { FindText(m_lastFind, true, m_lastCase); }},
    };
    for (const auto& [key, run] : keys) {
        // The shortcut acts only while the focus is in this view or a child of it, so several open
        // windows do not compete for the same key.
        connect(new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, run);
    }
}

CTextView::~CTextView() = default;

QString CTextView::GetWindowText() const {
    QString text = document()->toRawText();
    // Qt's raw text ends paragraphs with U+2029 and breaks lines within one with U+2028; both
    // become CR LF.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

bool CTextView::FindText(const QString& text, bool bNext, bool bCase) {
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
    // Starts after the selection, or before it when going backward, so repeated calls move on from
    // the last match. When nothing is left that way, one more search runs from the opposite end of
    // the text.
    QTextCursor found = document()->find(text, textCursor(), flags);
    if (found.isNull()) {
        QTextCursor wrap(document());
        if (!bNext) {
            wrap.movePosition(QTextCursor::End);
        }
        found = document()->find(text, wrap, flags);
    }
    if (found.isNull()) {
        QApplication::beep();
        return false;
    }
    setTextCursor(found);
    return true;
}

bool CTextView::ReplaceSel(const QString& find, const QString& replacement, bool bCase) {
    QTextCursor cursor = textCursor();
    // Replaces only a selection that already is a match, so the first call may just find one and
    // the next replace it. The result tells whether another match was found, not whether a
    // replacement was made.
    if (cursor.hasSelection() &&
        cursor.selectedText().compare(find, bCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
        cursor.insertText(replacement);
    }
    return FindText(find, true, bCase);
}

int CTextView::ReplaceAll(const QString& find, const QString& replacement, bool bCase) {
    if (find.isEmpty()) {
        return 0;
    }
    const QTextDocument::FindFlags flags = bCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextCursor edit(document());
    edit.beginEditBlock();
    int count = 0;
    // Each search resumes behind the text just inserted, so replacing "a" with "aa" ends instead
    // of matching its own output. The edit block makes all replacements a single undo step.
    for (QTextCursor found = document()->find(find, 0, flags); !found.isNull();
         found = document()->find(find, found, flags)) {
        found.insertText(replacement);
        ++count;
    }
    edit.endEditBlock();
    return count;
}

void CTextView::OnEditFindReplace(bool bReplace) {
    if (m_findDialog) {
        m_findDialog->close();
    }
    auto* dialog = new FindReplaceDialog(bReplace, this);
    m_findDialog = dialog;
    const QString selected = textCursor().selectedText();
    // A selection across lines contains U+2029 and is no use as search text, so the last one is
    // offered instead.
    dialog->SetFindText(selected.isEmpty() || selected.contains(QChar::ParagraphSeparator) ? m_lastFind : selected);
    const auto remember = [this, dialog] {
        m_lastFind = dialog->FindText();
        m_lastCase = dialog->MatchCase();
    };
    connect(dialog, &FindReplaceDialog::findNext, this, [this, remember] {
        remember();
        FindText(m_lastFind, true, m_lastCase);
    });
    connect(dialog, &FindReplaceDialog::replaceOne, this, [this, dialog, remember] {
        remember();
        ReplaceSel(m_lastFind, dialog->ReplaceText(), m_lastCase);
    });
    connect(dialog, &FindReplaceDialog::replaceAll, this, [this, dialog, remember] {
        remember();
        ReplaceAll(m_lastFind, dialog->ReplaceText(), m_lastCase);
    });
    dialog->show();
}

void CTextView::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    menu->addSeparator();
    const bool hasText = !document()->isEmpty();
    menu->addAction(tr("Find (&F)..."), this, [this] { OnEditFindReplace(false); })->setEnabled(hasText);
    menu->addAction(tr("Replace (&R)..."), this, [this] { OnEditFindReplace(true); })
        ->setEnabled(hasText && !isReadOnly());
    // Receivers can still add entries here; the menu is deleted when this handler returns, so they
    // must not keep the pointer.
    Q_EMIT contextMenuAboutToShow(menu.get());
    menu->exec(event->globalPos());
}
