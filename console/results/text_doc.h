#pragma once
// CTextDoc: the "Result" document, one plain text.

#include "document.h"

class CTextDoc : public CDocument {
    Q_OBJECT

public:
    using CDocument::CDocument;

    // The edit text of the first window, as plain bytes with nothing added.
    QByteArray Serialize() const override;
    // Takes an opened file's text, titled with its first line.
    void Deserialize(const QByteArray& bytes) override;

    QString m_strText;  // what a window shows when it opens

private:
    bool m_bLatin1 = false;  // the file was not UTF-8: its bytes go back as they came
};

// The text up to, not including, its first CR or LF.
QString FirstLine(const QString& text);
