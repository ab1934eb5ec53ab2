#pragma once
// CTextView: the plain-text view of a "Result" window.

#include "framework/view.h"

class CTextDoc;

class CTextView : public CEditView {
    Q_OBJECT

public:
    Q_INVOKABLE CTextView();

    CTextDoc* GetDocument() const;
    void OnInitialUpdate() override;
    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;
};
