#pragma once
// CTextDoc: the "Result" document, one plain text.

#include "base/document.h"

#include <QTextDocument>

#include "console_core/listing.h"

class CTextDoc : public CDocument {
    Q_OBJECT

public:
    using CDocument::CDocument;

    // The edit text of the first window, as plain bytes with nothing added.
    QByteArray Serialize() const override;
    // Takes an opened file's text; the window keeps the file's name as title.
    void Deserialize(const QByteArray& bytes) override;

    // The listing shown as text, with its points, for plots and CSV files.
    void KeepListing(const QString& text, ListingRef listing);
    // The points of the text as it is now: the kept listing while the text
    // is the one it was kept with, else the text read once more and kept.
    ListingRef PointsOf(const QString& text);

    // What a window shows when it opens.
    const QString& GetText() const { return m_strText; }
    void SetText(const QString& text) { m_strText = text; }

private:
    QString m_strText;
    ListingRef m_listing;
    QString m_listingText;  // the text m_listing was kept with, as a window shows it
    bool m_bLatin1 = false;  // the file was not UTF-8: its bytes go back as they came
};

// The whole text of an edit's document, lines separated by CR LF.
QString WindowTextOf(const QTextDocument& text);

// The text up to, not including, its first CR or LF.
QString FirstLine(const QString& text);
