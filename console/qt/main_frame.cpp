/*
 * Builds the console's MDI main window: a status bar, one action for each command in the
 * resources, and menus made of those actions. The constructor's order matters, since the menus
 * look up the actions and the first state update needs both the actions and the status bar. After
 * that, window activation, a window's CommandStateChanged and clipboard changes lead to
 * UpdateCommandState, which reads the active window afresh and sets the enabled states and the
 * title. MDIGetActive and MDIChildren leave out windows that are closing, so these count as gone
 * before they are deleted.
 */
#include "main_frame.h"

#include "base/doc_template.h"
#include "base/document.h"
#include "base/latin1.h"
#include "base/res_qt.h"
#include "base/shell.h"
#include "child_frame.h"
#include "console_core/command_state.h"
#include "live/live_window.h"
#include "results/plot_window.h"
#include "pages/main_view.h"
#include "res/resource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>

namespace {

constexpr unsigned kIndicators[] = {ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// Null for no frame and for a view that is not a text edit. Callers use it both to reach the text
// and to recognise a Result window.
QPlainTextEdit* TextViewOf(const CChildFrame* frame) {
    return frame ? qobject_cast<QPlainTextEdit*>(frame->GetActiveView()) : nullptr;
}

}  // namespace

CMainFrame::CMainFrame(CShell& shell) : m_shell(shell), m_mdiArea(new QMdiArea(this)) {
    setWindowTitle(FromLatin1(res::loadString(IDR_MAINFRAME)));
    setWindowIcon(ResourceIcon(IDR_MAINFRAME));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableSize() * 3 / 4);
    }
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    CreateStatusBar();
    CreateActions();
    CreateMenus();
    // m_nCurrentMenu is still 0 here, so this first call is not skipped as a repeat.
    SetMenuResource(IDR_MAINFRAME);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnChildActivated);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateCommandState);
    UpdateCommandState();
}

CMainFrame::~CMainFrame() {
    // The windows go while this frame is whole; they would signal it as they hide.
    m_mdiArea->disconnect(this);
    // subWindowList returns a list of its own, so deleting the windows does not disturb the loop.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        sub->disconnect(this);
        delete sub;
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(ID_VIEW_STATUS_BAR));
    // Pane 0 shows the idle text; a prompt covers it while a command is hovered.
    auto* idle = new QLabel(FromLatin1(res::loadString(AFX_IDS_IDLEMESSAGE)), bar);
    idle->setObjectName(QString::number(ID_SEPARATOR));
    bar->addWidget(idle, 1);
    for (unsigned id : kIndicators) {
        // The lock states are not readable here, so an indicator stays blank
        // (its "off" look) but keeps the width of its text.
        auto* indicator = new QLabel(bar);
        indicator->setObjectName(QString::number(id));
        indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(FromLatin1(res::loadString(id))) + 8);
        bar->addPermanentWidget(indicator);
    }
}

void CMainFrame::CreateActions() {
    for (const res::Command& command : res::commands()) {
        auto* action = new QAction(QString::fromLatin1(command.label), this);
        action->setObjectName(QString::number(command.id));
        action->setStatusTip(FromLatin1(res::statusTip(command)));
        action->setToolTip(FromLatin1(res::toolTip(command)));
        QList<QKeySequence> keys;
        // A command can have several accelerators: all matching keys go on its one action, and a
        // command with no match gets no shortcut.
        for (const res::Accelerator& accelerator : res::accelerators(IDR_MAINFRAME)) {
            if (accelerator.id == command.id) {
                keys.append(KeyOf(accelerator));
            }
        }
        action->setShortcuts(keys);
        addAction(action);  // accelerators work without an open menu
        m_actions[command.id] = action;
    }
    // The commands of the main frame and of the active window; the application connects its own.
    const auto document = [this] { return MDIGetActive() ? MDIGetActive()->GetActiveDocument() : nullptr; };
    // Makes a handler that looks up the active text view when the command is triggered, not when
    // it is connected, and does nothing if there is none.
    const auto edit = [this](void (QPlainTextEdit::*run)()) {
        return [this, run] {
            if (QPlainTextEdit* text = TextViewOf(MDIGetActive())) {
                (text->*run)();
            }
        };
    };
    // Close asks SaveModified first and leaves the document open when that returns false.
    // ID_WINDOW_NEW opens another frame on the same document, not a copy of it.
    const std::pair<unsigned, std::function<void()>> handlers[] = {
        {ID_APP_EXIT, [this] { close(); }},
        {ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisibleTo(this)); }},
        {ID_WINDOW_NEW, [this, document] { if (CDocument* doc = document()) OpenFrame(doc); }},
        {ID_WINDOW_CASCADE, [this] { MDICascade(); }},
        {ID_WINDOW_TILE_HORZ, [this] { m_mdiArea->tileSubWindows(); }},
        {ID_WINDOW_ARRANGE, [this] { MDIIconArrange(); }},
        {ID_FILE_CLOSE, [document] { if (CDocument* doc = document(); doc && doc->SaveModified()) doc->OnCloseDocument(); }},
        {ID_FILE_SAVE, [document] { if (CDocument* doc = document()) doc->DoFileSave(); }},
        {ID_FILE_SAVE_AS, [document] { if (CDocument* doc = document()) doc->DoSave(QString()); }},
        {ID_FILE_PRINT, [this] { if (CChildFrame* child = MDIGetActive()) child->OnFilePrint(false); }},
        {ID_FILE_PRINT_DIRECT, [this] { if (CChildFrame* child = MDIGetActive()) child->OnFilePrint(true); }},
        {ID_FILE_PRINT_PREVIEW, [this] { if (CChildFrame* child = MDIGetActive()) child->OnFilePrintPreview(); }},
        {ID_EDIT_UNDO, edit(&QPlainTextEdit::undo)},
        {ID_EDIT_CUT, edit(&QPlainTextEdit::cut)},
        {ID_EDIT_COPY, edit(&QPlainTextEdit::copy)},
        {ID_EDIT_PASTE, edit(&QPlainTextEdit::paste)},
    };
    for (const auto& [id, handler] : handlers) {
        connect(CommandAction(id), &QAction::triggered, this, handler);
    }
    CommandAction(ID_VIEW_STATUS_BAR)->setCheckable(true);
    // Connected after the handler above, so Qt runs it second: by then the click has flipped the
    // action's own check mark and the handler has toggled the bar, and the mark is set again from
    // the bar's real visibility.
    connect(CommandAction(ID_VIEW_STATUS_BAR), &QAction::triggered, this, &CMainFrame::UpdateCommandState);
}

void CMainFrame::CreateMenus() {
    // The three menu sets are built once and share the same actions, so enabling or disabling a
    // command takes effect in whichever set is on the menu bar.
    for (unsigned menuId : {unsigned(IDR_MAINFRAME), unsigned(IDR_ZDS4DLLSAMPLE_TYPE), unsigned(IDR_RESULT_TYPE)}) {
        for (const res::Popup& popup : res::menu(menuId)) {
            auto* menu = new QMenu(QString::fromLatin1(popup.title), this);
            for (unsigned item : popup.items) {
                if (item == ID_SEPARATOR) {
                    menu->addSeparator();
                } else {
                    menu->addAction(CommandAction(item));
                }
            }
            // A popup that holds ID_WINDOW_NEW also carries the list of open windows, rebuilt
            // whenever it is about to show so that titles and order are current.
            if (std::find(popup.items.begin(), popup.items.end(), unsigned(ID_WINDOW_NEW)) != popup.items.end()) {
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { RebuildWindowList(menu); });
            }
            m_menus[menuId].append(menu);
        }
    }
}

// Null for an id that has no action; UpdateCommandState relies on this to pass over such rules.
QAction* CMainFrame::CommandAction(unsigned nID) const {
    const auto found = m_actions.find(nID);
    return found == m_actions.end() ? nullptr : found->second;
}

CChildFrame* CMainFrame::MDIGetActive() const {
    auto* child = qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow());
    return child && !child->IsClosing() ? child : nullptr;
}

std::vector<CChildFrame*> CMainFrame::MDIChildren() const {
    std::vector<CChildFrame*> children;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = qobject_cast<CChildFrame*>(sub); child && !child->IsClosing()) {
            children.push_back(child);
        }
    }
    return children;
}

// The document must have a template, which makes the view and gives the menu resource the frame
// carries. A document that already has a window simply gets one more.
CChildFrame* CMainFrame::OpenFrame(CDocument* document) {
    CDocTemplate* kind = document->GetDocTemplate();
    auto* frame = new CChildFrame(document, kind->CreateView(document), kind->GetResourceID(), m_shell);
    m_mdiArea->addSubWindow(frame);
    connect(frame, &CChildFrame::CommandStateChanged, this, &CMainFrame::UpdateCommandState);
    // A new window takes three quarters of the client area, like the platform's default placement.
    // The start-up window comes before the main window is shown, when the client area has not
    // been placed yet: lay the main window out and measure the client area inside its frame.
    QSize client = m_mdiArea->viewport()->size();
    if (!isVisible() && layout()) {
        layout()->activate();
        client = m_mdiArea->contentsRect().size();
    }
    // A client area of 1000 by 600 gives a window of 750 by 450. At 240 by 180 the results 180 and
    // 135 are raised to the least size, 200 by 150.
    frame->resize(std::max(client.width() * 3 / 4, 200), std::max(client.height() * 3 / 4, 150));
    frame->ActivateFrame();
    return frame;
}

// Qt also signals when no window is active any more, and the menu then falls back to the main
// frame's. The window comes from MDIGetActive, so a closing one does not keep its menu.
void CMainFrame::OnChildActivated() {
    const CChildFrame* active = MDIGetActive();
    SetMenuResource(active ? active->GetMenuResource() : unsigned(IDR_MAINFRAME));
    UpdateCommandState();
}

void CMainFrame::SetMenuResource(unsigned nIDResource) {
    // An unknown resource leaves the present menu bar alone; the check also keeps the [] below
    // from adding an empty entry for it.
    if (nIDResource == m_nCurrentMenu || !m_menus.count(nIDResource)) {
        return;
    }
    // Clearing only detaches the menus. They belong to this frame and are used again when their
    // kind of window becomes active.
    menuBar()->clear();
    for (QMenu* menu : m_menus[nIDResource]) {
        menuBar()->addMenu(menu);
    }
    m_nCurrentMenu = nIDResource;
}

void CMainFrame::UpdateCommandState() {
    CChildFrame* child = MDIGetActive();
    QPlainTextEdit* text = TextViewOf(child);
    ActiveWindowState state;
    state.any = child != nullptr;
    const QWidget* view = child ? child->GetActiveView() : nullptr;
    // Controller is also the result when no window is open, so kind has a meaning only together
    // with state.any.
    state.kind = text                                   ? WindowKind::Result
                 : qobject_cast<const CPlotView*>(view) ? WindowKind::Plot
                 : qobject_cast<const CLiveView*>(view) ? WindowKind::Live
                                                        : WindowKind::Controller;
    const std::vector<CChildFrame*> children = MDIChildren();
    state.controllerOpen = std::any_of(children.begin(), children.end(), [](const CChildFrame* frame) {
        return qobject_cast<const CMainView*>(frame->GetActiveView()) != nullptr;
    });
    state.editable = text && !text->isReadOnly();
    state.selection = text && text->textCursor().hasSelection();
    state.canUndo = text && text->document()->isUndoAvailable();
    state.clipboardText = text && text->canPaste();
    for (const CommandRule& rule : CommandRules()) {
        if (QAction* action = CommandAction(rule.id)) {
            action->setEnabled(CommandEnabled(rule.id, state));
        }
    }
    // setChecked does not emit triggered, so this cannot set off the toggle again. isVisibleTo
    // gives the bar's own setting even while the main window is still hidden, as it is during
    // construction.
    CommandAction(ID_VIEW_STATUS_BAR)->setChecked(statusBar()->isVisibleTo(this));
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    const QString base = FromLatin1(res::loadString(IDR_MAINFRAME));
    const CChildFrame* active = MDIGetActive();
    if (!active || active->windowTitle().isEmpty()) {
        setWindowTitle(base);
        return;
    }
    // A maximized window's title goes in brackets, as when it shares the caption.
    const QString child = active->windowTitle();
    // Both texts go in through one arg call, so a "%1" or "%2" inside a title is not replaced in
    // turn.
    setWindowTitle(active->isMaximized() ? QStringLiteral("%1 - [%2]").arg(base, child) : base + " - " + child);
}

void CMainFrame::RebuildWindowList(QMenu* menu) {
    // Deleting an action also takes it out of its menu. One list serves the window menus of all
    // kinds, so old entries go even when they were put in another menu.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const std::vector<CChildFrame*> children = MDIChildren();
    if (children.empty()) {
        return;
    }
    m_windowListActions.append(menu->addSeparator());
    const CChildFrame* active = MDIGetActive();
    // Nine entries at most, since the digit is the entry's mnemonic; windows after the ninth are
    // not listed.
    for (size_t i = 0; i < children.size() && i < 9; ++i) {
        CChildFrame* child = children[i];
        // windowTitle() returns the raw text, where Qt writes a literal "[*]" doubled; a menu
        // entry has no such escape, so it is undone here.
        QString title = child->windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
        // An ampersand is doubled to show as itself: a first window titled "A&B" becomes "&1
        // A&&B". The title is filled in last, so a percent sign in it is left alone.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title.replace(u'&', "&&")));
        action->setCheckable(true);
        action->setChecked(child == active);
        // The child is the receiver, so Qt drops the connection when that window is destroyed.
        connect(action, &QAction::triggered, child, &CChildFrame::ActivateFrame);
        m_windowListActions.append(action);
    }
}

void CMainFrame::MDICascade() {
    std::vector<CChildFrame*> windows;
    for (CChildFrame* child : MDIChildren()) {
        if (!child->isMinimized()) {
            windows.push_back(child);
        }
    }
    // Noted before the windows are shown and raised, and activated again at the end, so that the
    // cascade does not change which window is active.
    CChildFrame* active = MDIGetActive();
    // Qt's own cascade sizes windows to their size hints, tiny for a form. Every window
    // keeps three quarters of the area instead; the steps start over before one would
    // leave the area.
    const QRect area = m_mdiArea->viewport()->rect();
    const QSize size(std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 150));
    const int step = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
    // With an area of 1000 by 600 and a step of 24, the spare room is 250 by 150, giving 150 / 24
    // + 1 = 7 positions; the eighth window starts at 0 again. The outer max keeps the divisor of
    // the modulo below at 1 or more when the area is smaller than the window.
    const int steps = std::max(1, std::min(area.width() - size.width(), area.height() - size.height()) / step + 1);
    for (size_t i = 0; i < windows.size(); ++i) {
        const int offset = static_cast<int>(i % steps) * step;
        windows[i]->showNormal();
        windows[i]->setGeometry(QRect(QPoint(offset, offset), size));
        // Raised in list order, so each window lies over the one before it and leaves that one's
        // top left edge in view.
        windows[i]->raise();
    }
    if (active) {
        m_mdiArea->setActiveSubWindow(active);
    }
}

// Places minimized windows in rows from the bottom left upwards. In an area of 500 by 400, three
// of 200 by 30 go to (0, 370), (200, 370) and (0, 340).
void CMainFrame::MDIIconArrange() {
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    int y = area.height();
    for (CChildFrame* child : MDIChildren()) {
        if (!child->isMinimized()) {
            continue;
        }
        const QSize size = child->size();
        // The test for x > 0 keeps a window wider than the area at the start of its row instead of
        // skipping an empty row.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        child->move(x, y - size.height());
        x += size.width();
    }
}

// ID_APP_EXIT ends up here too, through close(), so both ways out ask about changed documents, and
// a cancel keeps the window open.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_shell.SaveAllModified()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
