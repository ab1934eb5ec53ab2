/*
 * Runs one buffering procedure at a time for the whole program and keeps the user's input away
 * from it meanwhile. Run takes the program's lock, Hold disables the window content, tool bars and
 * menus and starts watching the windows, and the procedure then reports back through OnFinished.
 * Release undoes exactly what Hold recorded, before the result is announced. Taking and releasing
 * the lock also reaches the procedure buttons of other pages, through the gate.
 */
#include "pages/procedure_runner.h"

#include "console_core/procedure_lock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Read at each Run, so a change affects the next procedure and not one already running.
std::function<BufferingProcedureCalls()> g_callsForTesting;
std::chrono::milliseconds g_pollIntervalForTesting{0};

// The widget that holds the page's whole window: the view inside its MDI
// child, or the top-level window's own content.
QWidget* WindowContent(QWidget* page) {
    QWidget* widget = page;
    // Climbs until the parent is a window or an MDI child. The frame around the content is thus
    // left enabled and can still be closed.
    while (widget->parentWidget() && !widget->parentWidget()->isWindow() &&
           !qobject_cast<QMdiSubWindow*>(widget->parentWidget())) {
        widget = widget->parentWidget();
    }
    return widget;
}

QMdiSubWindow* MdiChildOf(QWidget* page) {
    for (QWidget* widget = page->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(widget)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

CProcedureRunner::CProcedureRunner(QWidget* page) : QObject(page), m_page(page) {}

CProcedureRunner::~CProcedureRunner() {
    // Gone with its page while waiting: the procedure ends with it, no call follows.
    m_procedure.reset();
    // Does nothing if the procedure had already finished, since Release acts only while holding.
    Release(true);
}

bool CProcedureRunner::AnyRunning() { return ProgramProcedureLock().IsHeld(); }

CProcedureGate* CProcedureRunner::Gate() {
    // The lock's listener is installed once, on the first call. Both statics live until the
    // program ends, so the listener can refer to the gate without owning it.
    static CProcedureGate* const gate = [] {
        static CProcedureGate theGate;
        ProgramProcedureLock().SetListener([](bool held) { Q_EMIT theGate.RunningChanged(held); });
        return &theGate;
    }();
    return gate;
}

void CProcedureRunner::SetCallsForTesting(std::function<BufferingProcedureCalls()> factory) {
    g_callsForTesting = std::move(factory);
}

void CProcedureRunner::SetPollIntervalForTesting(std::chrono::milliseconds interval) {
    g_pollIntervalForTesting = interval;
}

void CProcedureRunner::FollowTheGate(QPushButton* button) {
    // The signal tells only of changes, so a page built while a procedure runs needs its starting
    // state set here.
    button->setEnabled(!AnyRunning());
    QObject::connect(Gate(), &CProcedureGate::RunningChanged, button,
                     [button](bool running) { button->setEnabled(!running); });
}

bool CProcedureRunner::Run(ZDS4_HANDLE handle) {
    Gate();  // the buttons hear the lock from its first hold on
    ProcedureLock::Hold hold = ProgramProcedureLock().TryTake();
    if (!hold) {
        return false;
    }
    // The previous procedure is kept until this point, so Listing() still gives its result after
    // it has completed.
    m_procedure = std::make_unique<CBufferingProcedure>(
        g_callsForTesting ? g_callsForTesting() : BufferingProcedureCalls::Library());
    if (g_pollIntervalForTesting.count() > 0) {
        m_procedure->SetPollInterval(g_pollIntervalForTesting);
    }
    connect(m_procedure.get(), &CBufferingProcedure::Finished, this, &CProcedureRunner::OnFinished);
    // Everything is held before the start, so Finished finds a complete hold to release whenever
    // it comes.
    Hold(std::move(hold));
    m_procedure->Start(handle);
    return true;
}

void CProcedureRunner::OnFinished(CBufferingProcedure::Outcome outcome, const QString& listing) {
    // Comes before the signals: their receivers may open a message box, which should appear with
    // the normal cursor and an enabled window.
    Release(false);
    switch (outcome) {
    case CBufferingProcedure::Outcome::Ok: Q_EMIT Completed(listing); break;
    case CBufferingProcedure::Outcome::Error: Q_EMIT Failed(); break;
    // The hold is gone, but neither signal follows, so no message appears for a window that is
    // closing.
    case CBufferingProcedure::Outcome::Cancelled: break;
    }
}

void CProcedureRunner::Hold(ProcedureLock::Hold hold) {
    if (m_holding) {
        return;
    }
    m_holding = true;
    m_hold = std::move(hold);
    m_waitCursor.emplace();

    QList<QWidget*> still = {WindowContent(m_page)};
    QWidget* window = m_page->window();
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        still << bar;
    }
    for (QWidget* widget : still) {
        // Only what was enabled is recorded, so a widget that was disabled beforehand stays
        // disabled after Release.
        if (widget->isEnabled()) {
            widget->setEnabled(false);
            m_disabled << widget;
        }
    }
    // The menus, not the menu bar: a maximised window keeps its close button
    // in the bar's corner. Their commands' shortcuts are held back as well.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (QAction* menu : bar->actions()) {
            if (menu->isEnabled()) {
                menu->setEnabled(false);
                m_disabledMenus << menu;
            }
            SilenceShortcuts(menu);
        }
    }
    // Actions added directly to the window can have shortcuts without being in a menu. One met in
    // both places is listed twice, which does no harm: removing an event filter again has no
    // effect.
    for (QAction* action : window->actions()) {
        SilenceShortcuts(action);
    }

    // Closing hides the window first; a minimised window is hidden spontaneously.
    if (QMdiSubWindow* child = MdiChildOf(m_page)) {
        m_watched << child;
    }
    m_watched << m_page->window();
    for (const auto& watched : m_watched) {
        watched->installEventFilter(this);
    }
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_procedure) {
            m_procedure->Cancel();
        }
    });
}

void CProcedureRunner::Release(bool pageGoing) {
    if (!m_holding) {
        return;
    }
    m_holding = false;
    m_waitCursor.reset();
    // The lists hold QPointers because a window, menu or action may be deleted during the wait;
    // its entry is then null and is skipped.
    for (const auto& watched : m_watched) {
        if (watched) {
            watched->removeEventFilter(this);
        }
    }
    m_watched.clear();
    disconnect(qApp, &QCoreApplication::aboutToQuit, this, nullptr);
    for (const auto& menu : m_disabledMenus) {
        if (menu) {
            menu->setEnabled(true);
        }
    }
    m_disabledMenus.clear();
    for (const auto& action : m_silenced) {
        if (action) {
            action->removeEventFilter(this);
        }
    }
    m_silenced.clear();
    // When the page goes, its window is being destroyed around it: leave that alone.
    for (const auto& widget : m_disabled) {
        // With pageGoing, the content widget around the page stays disabled, while tool bars,
        // which do not contain the page, are enabled again.
        if (widget && !(pageGoing && widget->isAncestorOf(m_page))) {
            widget->setEnabled(true);
        }
    }
    m_disabled.clear();
    // Released last: the listener enables the procedure buttons at once, and by then this runner
    // has nothing left to undo.
    m_hold.Reset();  // the procedure buttons follow
}

void CProcedureRunner::SilenceShortcuts(QAction* action) {
    // Submenus are followed to any depth, since their commands' shortcuts work without the menu
    // being open.
    if (QMenu* menu = action->menu()) {
        for (QAction* item : menu->actions()) {
            SilenceShortcuts(item);
        }
    }
    if (!action->shortcuts().isEmpty()) {
        action->installEventFilter(this);
        m_silenced << action;
    }
}

bool CProcedureRunner::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut && qobject_cast<QAction*>(watched)) {
        return true;  // a menu command while the procedure waits
    }
    // Minimising gives a spontaneous hide and lets the procedure go on; a hide made by the program
    // itself, as in closing, cancels it.
    if (event->type() == QEvent::Hide && !event->spontaneous() && m_procedure && m_procedure->IsRunning()) {
        m_procedure->Cancel();
    }
    return QObject::eventFilter(watched, event);
}
