#pragma once
// CMainFrame: the console's main window. Its menu bar follows the active
// window's kind (menu 128 while none is open); every command is a QAction
// whose enabled state follows the active window, its selection and undo
// state, and the clipboard.

#include <QList>
#include <QMainWindow>

#include <map>
#include <vector>

class CChildFrame;
class CDocument;
class CShell;
class QMdiArea;
class QMenu;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(CShell& shell);
    ~CMainFrame() override;

    QMdiArea* MDIClient() const { return m_mdiArea; }
    // The active window; null when none is open.
    CChildFrame* MDIGetActive() const;
    // The open windows in the order they were made.
    std::vector<CChildFrame*> MDIChildren() const;
    // A new window on document, shown and activated.
    CChildFrame* OpenFrame(CDocument* document);

    QAction* CommandAction(unsigned nID) const;
    unsigned CurrentMenuResource() const { return m_nCurrentMenu; }

    void MDICascade();
    void MDIIconArrange();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateStatusBar();
    void CreateActions();
    void CreateMenus();
    void OnChildActivated();
    void SetMenuResource(unsigned nIDResource);
    void UpdateCommandState();
    void UpdateTitle();
    void RebuildWindowList(QMenu* menu);

    CShell& m_shell;
    QMdiArea* m_mdiArea;
    unsigned m_nCurrentMenu = 0;
    std::map<unsigned, QAction*> m_actions;
    std::map<unsigned, QList<QMenu*>> m_menus;
    QList<QAction*> m_windowListActions;
};
