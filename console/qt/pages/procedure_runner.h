#pragma once
// CProcedureRunner: runs the buffering procedure for one "Buffering Procedure"
// page and holds the program still around it. While the procedure waits
// between its polls the windows keep painting, but the wait cursor is shown,
// the page's Controller window and the menus take no input, and no page of
// any window can start a second procedure. Closing the window or the program
// ends the procedure without a further call.

#include "console_core/procedure_lock.h"
#include "pages/buffering_procedure.h"
#include "pages/page_fields.h"

#include <QAction>
#include <QPushButton>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// Tells every procedure button when the program's procedure lock is taken and released.
class CProcedureGate : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void RunningChanged(bool running);
};

class CProcedureRunner : public QObject {
    Q_OBJECT

public:
    // page: the page whose button runs the procedure; also the runner's parent.
    explicit CProcedureRunner(QWidget* page);
    ~CProcedureRunner() override;

    // Starts a cycle; false, and nothing called, while any procedure runs.
    bool Run(ZDS4_HANDLE handle);
    bool IsRunning() const { return m_procedure && m_procedure->IsRunning(); }

    // True while a procedure of any window runs.
    static bool AnyRunning();
    // Reports every change of AnyRunning(); the procedure buttons follow it.
    static CProcedureGate* Gate();
    // Keeps the button disabled while any procedure runs.
    static void FollowTheGate(QPushButton* button);

    // The listing of the cycle that completed last, with its points.
    ListingRef Listing() const { return m_procedure ? m_procedure->Listing() : ListingRef(); }

    // Tests script the library calls of every procedure started from now on;
    // an empty factory restores the library.
    static void SetCallsForTesting(std::function<BufferingProcedureCalls()> factory);
    // Tests shorten the wait between polls of every procedure started from now on; 0 restores the second.
    static void SetPollIntervalForTesting(std::chrono::milliseconds interval);

Q_SIGNALS:
    // The procedure ended: with its listing (CR LF line ends) when it completed,
    // or with "Error!" to show. Not emitted when the window or program closed.
    void Completed(const QString& listing);
    void Failed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hold(ProcedureLock::Hold hold);
    void Release(bool pageGoing);
    void SilenceShortcuts(QAction* action);
    void OnFinished(CBufferingProcedure::Outcome outcome, const QString& listing);

    QWidget* m_page;
    std::unique_ptr<CBufferingProcedure> m_procedure;
    bool m_holding = false;
    ProcedureLock::Hold m_hold;  // the program's one procedure
    std::optional<WaitCursor> m_waitCursor;
    QList<QPointer<QWidget>> m_disabled;  // what Hold disabled, to enable again
    QList<QPointer<QAction>> m_disabledMenus;
    QList<QPointer<QAction>> m_silenced;  // menu commands whose shortcuts wait
    QList<QPointer<QObject>> m_watched;   // windows whose closing ends the procedure
};
