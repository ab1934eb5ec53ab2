#include "framework/mdi_frame.h"

#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/message_box.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "res/resource.h"
#include "res/resources.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A window title shown literally: Qt reads "[*]" as its modified marker.
QString LiteralTitle(QString title) { return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")); }
// The title as the operator sees it, for texts that are not window titles.
QString ShownTitle(QString windowTitle) { return windowTitle.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")); }

}  // namespace

void ShowWindow(QWidget* pWnd, int nCmdShow) {
    switch (nCmdShow) {
    case SW_HIDE:
        pWnd->hide();
        break;
    case SW_SHOWMAXIMIZED:
        pWnd->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
        pWnd->showMinimized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        pWnd->showNormal();
        break;
    default:
        pWnd->show();
        break;
    }
}

// ---- CStatusBar ----

bool CStatusBar::Create(QMainWindow* pParent, unsigned style, unsigned nID) {
    if (!pParent) {
        return false;
    }
    setObjectName(QString::number(nID));
    pParent->setStatusBar(this);
    setVisible((style & WS_VISIBLE) != 0);
    return true;
}

bool CStatusBar::SetIndicators(std::span<const unsigned> ids) {
    for (unsigned id : ids) {
        auto* label = new QLabel(this);
        if (id == ID_SEPARATOR) {
            label->setText(res::loadString(AFX_IDS_IDLEMESSAGE));
            addWidget(label, 1);
        } else {
            const QString text = res::loadString(id);
            if (text.isEmpty()) {
                delete label;
                return false;
            }
            // The lock states are not readable here, so an indicator stays blank
            // (its "off" look) but keeps the width of its text.
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
            addPermanentWidget(label);
        }
        label->setObjectName(QString::number(id));
        m_panes.push_back({id, label});
    }
    return true;
}

unsigned CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : ID_SEPARATOR;
}

QString CStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].label->text() : QString();
}

// ---- CMDIChildWnd ----

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

bool CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    (void)cs;
    return true;
}

bool CMDIChildWnd::LoadFrame(unsigned nIDResource, unsigned style, CMDIFrameWnd* pParent, CDocument* pDoc,
                             CView* pView) {
    pView->setParent(this);
    CREATESTRUCT cs;
    cs.style = style;
    if (!pParent || !pDoc || !PreCreateWindow(cs)) {
        return false;
    }
    m_dwStyle = cs.style;
    m_nIDResource = nIDResource;
    m_pMDIFrame = pParent;
    m_pView = pView;

    Qt::WindowFlags flags = Qt::SubWindow;
    if ((m_dwStyle & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    }
    if (m_dwStyle & WS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (m_dwStyle & WS_MINIMIZEBOX) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (m_dwStyle & WS_MAXIMIZEBOX) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
    setWindowIcon(res::icon(nIDResource));
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(pView);
    pDoc->AddView(pView);
    pParent->AddChild(this);
    connect(pView, &CView::commandStateChanged, pParent, &CMDIFrameWnd::RequestCommandUpdate);
    connect(pDoc, &CDocument::modifiedChanged, pParent, &CMDIFrameWnd::RequestCommandUpdate,
            Qt::UniqueConnection);
    connect(this, &QMdiSubWindow::windowStateChanged, pParent, &CMDIFrameWnd::RequestCommandUpdate);

    // A new window takes three quarters of the client area, like the platform's default placement.
    // The start-up window comes before the main window is shown, when the client area has not
    // been placed yet: lay the main window out and measure the client area inside its frame.
    QSize client = pParent->MDIClient()->viewport()->size();
    if (!pParent->isVisible() && pParent->layout()) {
        pParent->layout()->activate();
        client = pParent->MDIClient()->contentsRect().size();
    }
    resize(std::max(client.width() * 3 / 4, 200), std::max(client.height() * 3 / 4, 150));
    if (m_dwStyle & WS_VISIBLE) {
        show();
    }
    return true;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        bool maximized = false;
        CMDIChildWnd* active = m_pMDIFrame ? m_pMDIFrame->MDIGetActive(&maximized) : nullptr;
        if ((active && maximized) || isMaximized()) {
            nCmdShow = SW_SHOWMAXIMIZED;
        } else if (isMinimized()) {
            nCmdShow = SW_SHOWMINIMIZED;
        } else {
            nCmdShow = SW_SHOW;
        }
    }
    ShowWindow(this, nCmdShow);
    if (nCmdShow != SW_HIDE && m_pMDIFrame) {
        m_pMDIFrame->MDIClient()->setActiveSubWindow(this);
        m_pMDIFrame->OnChildActivated();
    }
}

void CMDIChildWnd::InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible) {
    if (m_pView) {
        m_pView->OnInitialUpdate();
    }
    if (pDoc) {
        pDoc->UpdateFrameCounts();
    }
    if (bMakeVisible) {
        ActivateFrame();
        if (m_pView) {
            m_pView->setFocus();
        }
    }
}

void CMDIChildWnd::OnUpdateFrameTitle() {
    CDocument* doc = GetActiveDocument();
    if (!(m_dwStyle & FWS_ADDTOTITLE) || !doc) {
        return;
    }
    QString title = doc->GetTitle();
    if (m_nWindow > 0) {
        title += u':' + QString::number(m_nWindow);
    }
    setWindowTitle(LiteralTitle(title));
    if (m_pMDIFrame) {
        m_pMDIFrame->RequestCommandUpdate();
    }
}

void CMDIChildWnd::DestroyWindow() {
    m_bForceClose = true;
    close();
}

CDocument* CMDIChildWnd::GetActiveDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }

bool CMDIChildWnd::OnCmdMsg(unsigned nID, CCmdUI* pUI) { return m_pView && m_pView->OnCmdMsg(nID, pUI); }

void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    CDocument* doc = GetActiveDocument();
    if (!m_bForceClose && doc && !doc->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    m_bClosing = true;
    if (doc) {
        doc->UpdateFrameCounts();
    }
    if (m_pMDIFrame) {
        m_pMDIFrame->OnChildActivated();
    }
}

// ---- CMDIFrameWnd ----

CMDIFrameWnd::CMDIFrameWnd() : m_mdiArea(new QMdiArea(this)) {
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMDIFrameWnd::OnChildActivated);
    connect(qApp, &QApplication::focusChanged, this, &CMDIFrameWnd::RequestCommandUpdate);
}

CMDIFrameWnd::~CMDIFrameWnd() {
    disconnect(qApp, nullptr, this, nullptr);
    // The children go before the frame's own members: their documents may still ask for updates.
    m_mdiArea->disconnect(this);
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        delete sub;
    }
}

bool CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    (void)cs;
    return true;
}

bool CMDIFrameWnd::LoadFrame(unsigned nIDResource, unsigned style) {
    CREATESTRUCT cs;
    cs.style = style;
    if (!PreCreateWindow(cs)) {
        return false;
    }
    m_dwStyle = cs.style;
    m_nIDResource = nIDResource;
    setWindowTitle(res::loadString(nIDResource));
    setWindowIcon(res::icon(nIDResource));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableSize() * 3 / 4);
    }
    BuildMenus();
    if (OnCreate() == -1) {
        return false;
    }
    SetMenuResource(nIDResource);
    RequestCommandUpdate();
    return true;
}

int CMDIFrameWnd::OnCreate() { return 0; }

void CMDIFrameWnd::BuildMenus() {
    for (const res::Command& command : res::commands()) {
        auto* action = new QAction(QString::fromLatin1(command.label), this);
        action->setObjectName(QString::number(command.id));
        action->setStatusTip(res::statusTip(command));
        action->setToolTip(res::toolTip(command));
        const unsigned id = command.id;
        connect(action, &QAction::triggered, this, [this, id] {
            RouteCommand(id, nullptr);
            RequestCommandUpdate();
        });
        addAction(action);  // accelerators work without an open menu
        m_actions[id] = action;
    }
    for (const auto& [id, action] : m_actions) {
        QList<QKeySequence> keys;
        for (const res::Accelerator& accel : res::accelerators(m_nIDResource)) {
            if (accel.id == id) {
                keys.append(QKeySequence(accel.key));
            }
        }
        action->setShortcuts(keys);
    }
    for (unsigned menuId : {unsigned(IDR_MAINFRAME), unsigned(IDR_ZDS4DLLSAMPLE_TYPE), unsigned(IDR_RESULT_TYPE)}) {
        for (const res::Popup& popup : res::menu(menuId)) {
            auto* menu = new QMenu(QString::fromLatin1(popup.title), this);
            for (unsigned item : popup.items) {
                if (item == ID_SEPARATOR) {
                    menu->addSeparator();
                } else if (QAction* action = CommandAction(item)) {
                    menu->addAction(action);
                }
            }
            connect(menu, &QMenu::aboutToShow, this, &CMDIFrameWnd::UpdateCommandUI);
            if (std::find(popup.items.begin(), popup.items.end(), unsigned(ID_WINDOW_NEW)) != popup.items.end()) {
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { RebuildWindowList(menu); });
            }
            m_menus[menuId].push_back(menu);
        }
    }
}

void CMDIFrameWnd::SetMenuResource(unsigned nIDResource) {
    if (nIDResource == m_nCurrentMenu || !m_menus.count(nIDResource)) {
        return;
    }
    menuBar()->clear();
    for (QMenu* menu : m_menus[nIDResource]) {
        menuBar()->addMenu(menu);
    }
    m_nCurrentMenu = nIDResource;
}

void CMDIFrameWnd::RebuildWindowList(QMenu* menu) {
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const std::vector<CMDIChildWnd*> children = MDIChildren();
    if (children.empty()) {
        return;
    }
    m_windowListActions.push_back(menu->addSeparator());
    const CMDIChildWnd* active = MDIGetActive();
    int number = 0;
    for (CMDIChildWnd* child : children) {
        if (++number > 9) {
            break;
        }
        QString title = ShownTitle(child->windowTitle());
        title.replace(u'&', QStringLiteral("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(title));
        action->setCheckable(true);
        action->setChecked(child == active);
        connect(action, &QAction::triggered, child, [child] { child->ActivateFrame(child->isMinimized() ? SW_RESTORE : -1); });
        m_windowListActions.push_back(action);
    }
}

QAction* CMDIFrameWnd::CommandAction(unsigned nID) const {
    const auto found = m_actions.find(nID);
    return found == m_actions.end() ? nullptr : found->second;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(bool* pbMaximized) const {
    auto* child = qobject_cast<CMDIChildWnd*>(m_mdiArea->currentSubWindow());
    if (child && child->IsClosing()) {
        child = nullptr;
    }
    if (pbMaximized) {
        *pbMaximized = child && child->isMaximized();
    }
    return child;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::MDIChildren() const {
    std::vector<CMDIChildWnd*> children;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = qobject_cast<CMDIChildWnd*>(sub);
        if (child && !child->IsClosing()) {
            children.push_back(child);
        }
    }
    return children;
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* pChild) { m_mdiArea->addSubWindow(pChild); }

bool CMDIFrameWnd::RouteCommand(unsigned nID, CCmdUI* pUI) {
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, pUI)) {
        return true;
    }
    if (OnCmdMsg(nID, pUI)) {
        return true;
    }
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, pUI);
}

void CMDIFrameWnd::OnUpdateFrameTitle() {
    const QString base = res::loadString(m_nIDResource);
    bool maximized = false;
    const CMDIChildWnd* active = MDIGetActive(&maximized);
    if (!(m_dwStyle & FWS_ADDTOTITLE) || !active || active->windowTitle().isEmpty()) {
        setWindowTitle(base);
    } else {
        // A maximized window's title goes in brackets, as when it shares the caption.
        const QString child = active->windowTitle();
        setWindowTitle(maximized ? QStringLiteral("%1 - [%2]").arg(base, child) : base + QStringLiteral(" - ") + child);
    }
}

void CMDIFrameWnd::UpdateCommandUI() {
    m_updatePending = false;
    OnUpdateFrameTitle();
    for (const auto& [id, action] : m_actions) {
        CCmdUI ui;
        ui.m_nID = id;
        const bool handled = RouteCommand(id, &ui);
        action->setEnabled(handled && ui.m_bEnabled);
        if (ui.m_bCheckable) {
            action->setCheckable(true);
            action->setChecked(ui.m_bChecked);
        }
    }
}

void CMDIFrameWnd::RequestCommandUpdate() {
    if (!m_updatePending) {
        m_updatePending = true;
        QTimer::singleShot(0, this, &CMDIFrameWnd::UpdateCommandUI);
    }
}

void CMDIFrameWnd::OnChildActivated() {
    const CMDIChildWnd* active = MDIGetActive();
    SetMenuResource(active ? active->GetMenuResource() : m_nIDResource);
    RequestCommandUpdate();
}

QStatusBar* CMDIFrameWnd::FindStatusBar() const {
    return findChild<QStatusBar*>(QString::number(ID_VIEW_STATUS_BAR), Qt::FindDirectChildrenOnly);
}

void CMDIFrameWnd::MDICascade() { m_mdiArea->cascadeSubWindows(); }

void CMDIFrameWnd::MDITile() {
    std::vector<CMDIChildWnd*> windows;
    for (CMDIChildWnd* child : MDIChildren()) {
        if (!child->isMinimized() && child->isVisible()) {
            windows.push_back(child);
        }
    }
    if (windows.empty()) {
        return;
    }
    // Windows stacked one under another, in a grid once there are four or more.
    const int count = static_cast<int>(windows.size());
    const int columns = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    const QRect area = m_mdiArea->viewport()->rect();
    const int width = area.width() / columns;
    const int height = area.height() / rows;
    for (int i = 0; i < count; ++i) {
        CMDIChildWnd* child = windows[static_cast<size_t>(i)];
        child->showNormal();
        child->setGeometry((i / rows) * width, (i % rows) * height, width, height);
    }
}

void CMDIFrameWnd::MDIIconArrange() {
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    int y = area.height();
    for (CMDIChildWnd* child : MDIChildren()) {
        if (!child->isMinimized()) {
            continue;
        }
        const QSize size = child->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        child->move(x, y - size.height());
        x += size.width();
    }
}

void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!docTemplate) {
        return;
    }
    CMDIChildWnd* frame = docTemplate->CreateNewFrame(doc, active);
    if (!frame) {
        AfxMessageBox(QStringLiteral("Failed to create a new window."));
        return;
    }
    docTemplate->InitialUpdateFrame(frame, doc);
}

bool CMDIFrameWnd::OnCmdMsg(unsigned nID, CCmdUI* pUI) {
    const bool hasChild = MDIGetActive() != nullptr;
    switch (nID) {
    case ID_WINDOW_NEW:
        return HandleCommand(pUI, hasChild, [this] { OnWindowNew(); });
    case ID_WINDOW_CASCADE:
        return HandleCommand(pUI, hasChild, [this] { MDICascade(); });
    case ID_WINDOW_TILE_HORZ:
        return HandleCommand(pUI, hasChild, [this] { MDITile(); });
    case ID_WINDOW_ARRANGE:
        return HandleCommand(pUI, hasChild, [this] { MDIIconArrange(); });
    case ID_VIEW_STATUS_BAR: {
        QStatusBar* bar = FindStatusBar();
        if (pUI) {
            pUI->Enable(bar != nullptr);
            pUI->SetCheck(bar && bar->isVisibleTo(this));
        } else if (bar) {
            bar->setVisible(!bar->isVisibleTo(this));
        }
        return true;
    }
    default:
        return false;
    }
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event) {
    CWinApp* app = AfxGetApp();
    if (app && !app->GetDocManager()->SaveAllModified()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
