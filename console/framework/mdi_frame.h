#pragma once
// The MDI frames: CMDIFrameWnd is the main window with its menus, commands
// and status bar; CMDIChildWnd is the frame of one document window.

#include "framework/cmd_target.h"
#include "framework/styles.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <map>
#include <span>
#include <vector>

class CDocument;
class CView;
class CMDIFrameWnd;
class QLabel;
class QMdiArea;
class QMenu;

// Shows a window as a show command asks (SW_SHOWMAXIMIZED, SW_HIDE, ...).
void ShowWindow(QWidget* pWnd, int nCmdShow);

class CStatusBar : public QStatusBar {
    Q_OBJECT

public:
    bool Create(QMainWindow* pParent, unsigned style, unsigned nID);
    // Pane 0 (ID_SEPARATOR) shows prompts and the idle text; the others are key indicators.
    bool SetIndicators(std::span<const unsigned> ids);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    unsigned GetItemID(int index) const;
    QString GetPaneText(int index) const;

private:
    struct Pane {
        unsigned id;
        QLabel* label;
    };
    std::vector<Pane> m_panes;
};

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT

public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Makes the frame with the style PreCreateWindow settles and puts pView, a new view
    // of pDoc, inside it. Owns pView from the call on, also when it fails.
    bool LoadFrame(unsigned nIDResource, unsigned style, CMDIFrameWnd* pParent, CDocument* pDoc, CView* pView);
    // Shows and activates the frame; -1 takes the state from the active frame (maximized stays maximized).
    virtual void ActivateFrame(int nCmdShow = -1);
    void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible);
    void OnUpdateFrameTitle();
    // Closes the frame without asking the document.
    void DestroyWindow();

    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    CView* GetActiveView() const { return m_pView; }
    CDocument* GetActiveDocument() const;
    unsigned GetMenuResource() const { return m_nIDResource; }
    unsigned GetStyle() const { return m_dwStyle; }
    bool IsClosing() const { return m_bClosing; }

    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;

    int m_nWindow = 0;  // number shown after the title when a document has several windows

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    CView* m_pView = nullptr;
    unsigned m_nIDResource = 0;
    unsigned m_dwStyle = 0;
    bool m_bForceClose = false;
    bool m_bClosing = false;
};

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT

public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Title, icon, menus and accelerators of nIDResource, then OnCreate.
    bool LoadFrame(unsigned nIDResource, unsigned style);
    // The window's creation; -1 fails it.
    virtual int OnCreate();

    QMdiArea* MDIClient() const { return m_mdiArea; }
    CMDIChildWnd* MDIGetActive(bool* pbMaximized = nullptr) const;
    std::vector<CMDIChildWnd*> MDIChildren() const;
    void AddChild(CMDIChildWnd* pChild);

    QAction* CommandAction(unsigned nID) const;
    // The menu resource now in the menu bar: 128 without document windows, else the active window's.
    unsigned CurrentMenuResource() const { return m_nCurrentMenu; }
    // Runs (pUI null) or queries a command along view, document, child frame, this frame and the application.
    bool RouteCommand(unsigned nID, CCmdUI* pUI);
    void UpdateCommandUI();
    // Coalesces updates into one pass once the event loop is idle.
    void RequestCommandUpdate();
    // Follows the active child: menu bar, commands, title.
    void OnChildActivated();
    // "Title - Document" with a window active, "Title - [Document]" when it is maximized.
    void OnUpdateFrameTitle();

    void MDICascade();
    void MDITile();
    void MDIIconArrange();
    void OnWindowNew();

    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void SetMenuResource(unsigned nIDResource);
    void RebuildWindowList(QMenu* menu);
    QStatusBar* FindStatusBar() const;

    QMdiArea* m_mdiArea;
    unsigned m_nIDResource = 0;
    unsigned m_nCurrentMenu = 0;
    unsigned m_dwStyle = 0;
    std::map<unsigned, QAction*> m_actions;
    std::map<unsigned, std::vector<QMenu*>> m_menus;
    std::vector<QAction*> m_windowListActions;
    bool m_updatePending = false;
};
