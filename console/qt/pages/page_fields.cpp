#include "pages/page_fields.h"

#include "base/latin1.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>

std::string PageFields::Text(int id) const {
    const QWidget* field = Field(id);
    Q_ASSERT_X(field, "PageFields", "no such field on this page");
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        return ToLatin1(line->text());
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(field)) {
        // An edit control of several lines holds CR LF between its lines.
        return ToLatin1(text->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    }
    return {};
}

void PageFields::SetText(int id, std::string_view text) {
    QWidget* field = Field(id);
    Q_ASSERT_X(field, "PageFields", "no such field on this page");
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(FromLatin1(text));
        // An edit control shows the start of a text too long for it.
        line->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->setPlainText(FromLatin1(text));
    }
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }
