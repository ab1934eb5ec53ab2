/*
 * Moves values between a page's edit widgets and typed values, with the widgets themselves as the
 * storage. The typed readers pass through Text and the typed setters through SetText, so the
 * choice between line edit and plain text edit is made in those two.
 */
#include "pages/page_fields.h"

#include "pages/field_conversions.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>

QString PageFields::Text(int id) const {
    const QWidget* field = Field(id);
    // Where assertions are compiled out, an unknown id gives a null field, both casts then give
    // null and the result is the empty string.
    Q_ASSERT_X(field, "PageFields", "no such field on this page");
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        return line->text();
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(field)) {
        // An edit control of several lines holds CR LF between its lines.
        return text->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    }
    return {};
}

int32_t PageFields::Int(int id) const { return ReadDialogInt(Text(id)); }
bool PageFields::Bcc(int id) const { return ReadBccFlag(Text(id)); }
double PageFields::Real(int id) const { return ReadReal(Text(id)); }
intptr_t PageFields::Handle(int id) const { return ReadHandleValue(Text(id)); }

void PageFields::SetText(int id, const QString& text) const {
    QWidget* field = Field(id);
    Q_ASSERT_X(field, "PageFields", "no such field on this page");
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(text);
        // An edit control shows the start of a text too long for it.
        line->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->setPlainText(text);
    }
}

void PageFields::SetInt(int id, int32_t value) const { SetText(id, QString::number(value)); }
void PageFields::SetHandle(int id, intptr_t handle) const { SetText(id, HandleText(handle)); }

// Qt stacks override cursors, so scopes may nest: the destructor pops the cursor pushed here and
// the outer one shows again.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }
