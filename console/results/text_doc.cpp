/*
 * Turns a Result document into file bytes and back, with m_bLatin1 carrying the encoding found on
 * reading over to the next save.
 */
#include "results/text_doc.h"

#include "results/text_view.h"

#include <QStringDecoder>

QString FirstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
        ++end;
    }
    return text.left(end);
}

QByteArray CTextDoc::Serialize() const {
    const auto* view = qobject_cast<const CTextView*>(GetFirstView());
    const QString text = view ? view->GetWindowText() : m_strText;
    return m_bLatin1 ? text.toLatin1() : text.toUtf8();
}

void CTextDoc::Deserialize(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    m_strText = utf8(bytes);
    // Asked only after the assignment above, which does the decoding: a byte E9 followed by a
    // plain letter, say, is an error in UTF-8.
    m_bLatin1 = utf8.hasError();
    if (m_bLatin1) {
        m_strText = QString::fromLatin1(bytes);
    }
    // A listing whose first line is empty keeps the file's name.
    if (const QString title = FirstLine(m_strText); !title.isEmpty()) {
        SetTitle(title);
    }
}
