#pragma once
// CMainDoc: the "Controller" document. It holds nothing, so it saves as an empty file.

#include "framework/document.h"

class CMainDoc : public CDocument {
    Q_OBJECT

public:
    Q_INVOKABLE CMainDoc();

    bool OnNewDocument() override;
    void Serialize(CArchive& ar) override;
};
