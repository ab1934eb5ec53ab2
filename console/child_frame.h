#pragma once
// CChildFrame: the frame of every "Controller" and "Result" window.

#include "framework/mdi_frame.h"

class CChildFrame : public CMDIChildWnd {
    Q_OBJECT

public:
    Q_INVOKABLE CChildFrame();

    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
};
