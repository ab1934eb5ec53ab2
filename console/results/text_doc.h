#pragma once
// CTextDoc: the "Result" document, one plain text.

#include "framework/document.h"

class CTextDoc : public CDocument {
    Q_OBJECT

public:
    Q_INVOKABLE CTextDoc();

    void Serialize(CArchive& ar) override;

    QString m_strText;  // what the window shows when its view is first updated
};
