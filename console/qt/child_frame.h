#pragma once
// CChildFrame: the frame of every "Controller" and "Result" window. It shows
// one view of one document, asks to save a changed document when its last
// window closes, and prints the view.

#include <QMdiSubWindow>
#include <QPointer>

class CShell;
class QPrinter;

#include "base/document.h"

class CChildFrame : public QMdiSubWindow, public CDocumentWindow {
    Q_OBJECT

public:
    // nIDResource names the menu the main frame shows while this window is active, and its icon.
    CChildFrame(CDocument* document, QWidget* view, unsigned nIDResource, CShell& shell);
    ~CChildFrame() override;

    CDocument* GetActiveDocument() const { return m_document; }
    QWidget* GetActiveView() const override { return m_view; }
    unsigned GetMenuResource() const { return m_nIDResource; }
    bool IsClosing() const { return m_bClosing; }

    // The document's title, shown literally.
    void SetTitle(const QString& title) override;
    // Shows and activates the window. The first window of the run opens maximized;
    // a later one joins a maximized active window maximized, else opens normal.
    void ActivateFrame() override;
    void CloseWithoutAsking() override;

    // A text view prints its text, a plot its chart; a form has nothing to draw on paper and prints one blank page.
    void OnPrint(QPrinter* printer);
    void OnFilePrint(bool bDirect);
    void OnFilePrintPreview();

Q_SIGNALS:
    // Something the main frame's commands or title depend on has changed.
    void CommandStateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CShell& m_shell;
    QPointer<CDocument> m_document;
    QWidget* m_view;
    unsigned m_nIDResource;
    bool m_bForceClose = false;
    bool m_bClosing = false;
};
