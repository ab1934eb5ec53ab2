/*
 * Shows a document's text in a plain edit and adds searching, replacing and an extensible context
 * menu. Shortcuts, menu entries and the find box all end in the same few methods. The box stores
 * its search in m_lastFind and m_lastCase before it acts, which is how the Find Next key can
 * repeat it after the box has closed.
 */
#include "results/text_view.h"

#include "results/text_doc.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include <memory>

CTextView::CTextView(CTextDoc* document, QWidget* parent) : QPlainTextEdit(parent), m_document(document) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops every eight characters, so that tabbed listing columns line up as in a text file.
    setTabStopDistance(8 * fontMetrics().horizontalAdvance(u'0'));
    if (document) {
        setPlainText(document->GetText());
        // Connected after setPlainText, so that filling the edit does not mark the document
        // changed. With the document as context, the connection ends when either side is
        // destroyed.
        connect(this->document(), &QTextDocument::contentsChanged, document, [document] { document->SetModifiedFlag(); });
    }
    const std::pair<QKeySequence::StandardKey, std::function<void()>> keys[] = {
        {QKeySequence::Find, [this] { OnEditFindReplace(false); }},
        {QKeySequence::Replace, [this] { OnEditFindReplace(true); }},
        {QKeySequence::FindNext, [this] { FindText(m_lastFind, true, m_lastCase); }},
    };
    for (const auto& [key, run] : keys) {
        // The keys act only while the focus is in this view, so that several open windows do not
        // compete for them.
        connect(new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, run);
    }
}

QString CTextView::GetWindowText() const { return WindowTextOf(*document()); }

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
    // A forward search starts behind the current selection and a backward one before it, so
    // repeated calls move from match to match.
    QTextCursor found = document()->find(text, textCursor(), flags);
    if (found.isNull()) {
        // The second search starts at the far end: the beginning when going forward, the end when
        // going back. With two matches and the last one selected, Find Next thus returns to the
        // first. A sole match that is already selected is found again and counts as success.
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
    // Only a selection that equals the search text as a whole is replaced. With anything else
    // selected, the first call just moves to a match, and the next call replaces it.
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
    // An edit block belongs to the document, not to the cursor that opened it, so the changes made
    // through the other cursors below join the same undo step.
    edit.beginEditBlock();
    int count = 0;
    // After insertText the cursor stands behind the replacement, and the search goes on from
    // there. Replacing "a" with "aa" in "a-a" therefore gives "aa-aa" and a count of 2, and does
    // not match its own output forever.
    for (QTextCursor found = document()->find(find, 0, flags); !found.isNull();
         found = document()->find(find, found, flags)) {
        found.insertText(replacement);
        ++count;
    }
    edit.endEditBlock();
    return count;
}

void CTextView::OnEditFindReplace(bool bReplace) {
    // At most one box stays open per view. The pointer is a QPointer, so it is null again once a
    // closed box has deleted itself.
    if (m_findDialog) {
        m_findDialog->close();
    }
    // A modeless box beside the text, as the edit control's own Find and Replace boxes are.
    auto* dialog = new QDialog(this);
    m_findDialog = dialog;
    dialog->setWindowTitle(bReplace ? tr("Replace") : tr("Find"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* find = new QLineEdit(dialog);
    auto* replacement = bReplace ? new QLineEdit(dialog) : nullptr;
    auto* matchCase = new QCheckBox(tr("Match &case"), dialog);
    const QString selected = textCursor().selectedText();
    // The field holds a single line, so a selection that spans paragraphs is passed over in favour
    // of the last search.
    find->setText(selected.isEmpty() || selected.contains(QChar::ParagraphSeparator) ? m_lastFind : selected);
    find->selectAll();
    auto* fields = new QFormLayout;
    fields->addRow(tr("Fi&nd what:"), find);
    if (replacement) {
        fields->addRow(tr("Re&place with:"), replacement);
    }
    fields->addRow(matchCase);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, dialog);
    const auto addButton = [&](const QString& text, std::function<void()> run) {
        QPushButton* button = buttons->addButton(text, QDialogButtonBox::ActionRole);
        // This handler outlives the function, so it copies the pointers and run; only the
        // enclosing lambda, used just below, may capture by reference. The fields belong to the
        // same dialog as the button.
        connect(button, &QPushButton::clicked, this, [this, find, matchCase, run] {
            m_lastFind = find->text();
            m_lastCase = matchCase->isChecked();
            run();
        });
        return button;
    };
    addButton(tr("&Find Next"), [this] { FindText(m_lastFind, true, m_lastCase); })->setDefault(true);
    if (replacement) {
        addButton(tr("&Replace"), [this, replacement] { ReplaceSel(m_lastFind, replacement->text(), m_lastCase); });
        addButton(tr("Replace &All"), [this, replacement] { ReplaceAll(m_lastFind, replacement->text(), m_lastCase); });
    }
    connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, dialog, &QDialog::close);
    auto* layout = new QHBoxLayout(dialog);
    layout->addLayout(fields, 1);
    layout->addWidget(buttons);
    dialog->show();
}

void CTextView::contextMenuEvent(QContextMenuEvent* event) {
    // The caller owns the standard menu. exec returns only when the menu has closed, so the menu
    // lives long enough for the chosen action and is then deleted.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    menu->addSeparator();
    const bool hasText = !document()->isEmpty();
    menu->addAction(tr("Find (&F)..."), this, [this] { OnEditFindReplace(false); })->setEnabled(hasText);
    menu->addAction(tr("Replace (&R)..."), this, [this] { OnEditFindReplace(true); })
        ->setEnabled(hasText && !isReadOnly());
    // Listeners may add entries, but must not keep the pointer, as the menu is gone when this
    // method returns.
    Q_EMIT ContextMenuAboutToShow(menu.get());
    menu->exec(event->globalPos());
}
