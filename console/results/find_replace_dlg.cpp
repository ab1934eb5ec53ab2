/*
 * Lays out the box and passes its button presses on as signals. It searches nothing itself: the
 * receiver of a signal reads the texts and the case option back through the getters. The
 * replacement field and its two buttons exist only when bReplace is set.
 */
#include "results/find_replace_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(bool bReplace, QWidget* parent)
    : QDialog(parent), m_find(new QLineEdit(this)), m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this)) {
    setWindowTitle(bReplace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // Closing the box destroys it, so a pointer kept elsewhere dangles afterwards unless it is
    // guarded. The box must therefore be created with new.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fi&nd what:"), m_find);
    if (bReplace) {
        m_replace = new QLineEdit(this);
        fields->addRow(QStringLiteral("Re&place with:"), m_replace);
    }
    fields->addRow(m_matchCase);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* next = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    // Enter in a field finds the next match.
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    if (bReplace) {
        connect(buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::ActionRole),
                &QPushButton::clicked, this, &FindReplaceDialog::replaceOne);
        connect(buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::ActionRole),
                &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    }
    connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(buttons);
}

void FindReplaceDialog::SetFindText(const QString& text) {
    m_find->setText(text);
    // Selected so that typing replaces the suggested text.
    m_find->selectAll();
}

QString FindReplaceDialog::FindText() const { return m_find->text(); }
// A Find box has no replacement field and returns an empty string.
QString FindReplaceDialog::ReplaceText() const { return m_replace ? m_replace->text() : QString(); }
bool FindReplaceDialog::MatchCase() const { return m_matchCase->isChecked(); }
