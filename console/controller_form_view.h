#pragma once
// Hosts the Controller window's CMainView in the framework's form view.

#include "framework/view.h"
#include "pages/main_view.h"

class CControllerFormView : public CFormView {
    Q_OBJECT

public:
    Q_INVOKABLE CControllerFormView() : CFormView(550, 416) { new CMainView(Form()); }

    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override {
        // The form prints as blank pages: it has nothing to draw on paper.
        return OnPrintCommand(nID, pUI) || CFormView::OnCmdMsg(nID, pUI);
    }
};
