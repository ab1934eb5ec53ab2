/*
 * Holds a result's text and the points read from it. Once a view exists, its edit has the current
 * text and m_strText is only what the window opened with. The parsed listing is cached beside the
 * text it belongs to.
 */
#include "results/text_doc.h"


#include "base/latin1.h"

#include <QPlainTextEdit>
#include <QStringDecoder>

QString WindowTextOf(const QTextDocument& document) {
    QString text = document.toRawText();
    // Qt's raw text separates paragraphs with U+2029 and lines within a paragraph with U+2028;
    // both become CR LF.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

QString FirstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
        ++end;
    }
    return text.left(end);
}

QByteArray CTextDoc::Serialize() const {
    const auto* view = qobject_cast<const QPlainTextEdit*>(GetFirstView());
    const QString text = view ? WindowTextOf(*view->document()) : m_strText;
    return m_bLatin1 ? text.toLatin1() : text.toUtf8();
}

void CTextDoc::Deserialize(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    m_strText = utf8(bytes);
    // The error state is known only after the decoding above. A lone byte E9, for instance, is
    // invalid UTF-8, so the file is read again as Latin-1, where each byte is one character.
    m_bLatin1 = utf8.hasError();
    if (m_bLatin1) {
        m_strText = QString::fromLatin1(bytes);
    }
    // A file's text is read for its points once, here.
    KeepListing(m_strText, std::make_shared<const Listing>(ParseListing(ToLatin1(m_strText))));
}

void CTextDoc::KeepListing(const QString& text, ListingRef listing) {
    m_listingText = text;
    m_listing = std::move(listing);
}

ListingRef CTextDoc::PointsOf(const QString& text) {
    // The comparison is exact, so a difference in line ends alone also has the text parsed again.
    if (!m_listing || text != m_listingText) {
        KeepListing(text, std::make_shared<const Listing>(ParseListing(ToLatin1(text))));
    }
    return m_listing;
}
