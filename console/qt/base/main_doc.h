#pragma once
// CMainDoc: the "Controller" document. It holds nothing, so it saves as an empty file.

#include "base/document.h"

class CMainDoc : public CDocument {
    Q_OBJECT

public:
    using CDocument::CDocument;

    // Writing nothing over a file that holds something would erase it: such a file is left alone.
    bool OnSaveDocument(const QString& path) override;
};
