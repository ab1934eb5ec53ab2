/*
 * Runs one buffering cycle at a time without blocking the event loop. Each step the cycle returns
 * goes to Follow, which either arms the timer for the next poll or stops it and emits Finished. A
 * cycle that ends in its first step therefore emits Finished before Start returns.
 */
#include "pages/buffering_procedure.h"

#include "base/latin1.h"

CBufferingProcedure::CBufferingProcedure(BufferingProcedureCalls calls, QObject* parent)
    : QObject(parent), m_cycle(std::move(calls)) {
    // A precise single shot, restarted after each read: every poll comes a
    // full interval after the call before it, never early.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_cycle.IsRunning()) {
            Follow(m_cycle.Poll());
        }
    });
}

CBufferingProcedure::~CBufferingProcedure() { m_timer.stop(); }

bool CBufferingProcedure::Start(ZDS4_HANDLE handle) {
    if (m_cycle.IsRunning()) {
        return false;
    }
    Follow(m_cycle.Start(handle));
    return true;
}

void CBufferingProcedure::Cancel() {
    if (m_cycle.IsRunning()) {
        m_cycle.Cancel();
        Follow({true, {}, BufferingProcedureCycle::Outcome::Cancelled, {}});
    }
}

void CBufferingProcedure::Follow(const BufferingProcedureCycle::Step& step) {
    if (!step.done) {
        // An interval above zero replaces the cycle's own wait; zero, the default, keeps
        // step.wait.
        m_timer.start(m_interval.count() > 0 ? m_interval : step.wait);
        return;
    }
    m_timer.stop();
    switch (step.outcome) {
    case BufferingProcedureCycle::Outcome::Ok:
        // Stored before the signal, so a slot can already read Listing(); an error or a cancel
        // leaves the previous listing in place.
        m_listing = step.listing;
        Q_EMIT Finished(Outcome::Ok, FromLatin1(ShownListing(m_listing->text)));
        break;
    case BufferingProcedureCycle::Outcome::Error: Q_EMIT Finished(Outcome::Error, {}); break;
    case BufferingProcedureCycle::Outcome::Cancelled: Q_EMIT Finished(Outcome::Cancelled, {}); break;
    }
}
