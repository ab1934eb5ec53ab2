#pragma once
// CBufferingProcedure: the core's buffering cycle (console_core/
// buffering_procedure.h) on a Qt timer. The waits between polls are timer
// ticks, not sleeps, so the program keeps painting and can be closed while a
// controller takes its time; Cancel() ends the cycle with no further call.

#include "console_core/buffering_procedure.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class CBufferingProcedure : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Ok, Error, Cancelled };
    Q_ENUM(Outcome)

    static constexpr uint32_t kStoredPoints = BufferingProcedureCycle::kStoredPoints;

    explicit CBufferingProcedure(BufferingProcedureCalls calls = BufferingProcedureCalls::Library(),
                                 QObject* parent = nullptr);
    // A cycle still waiting ends with its owner, without a further call.
    ~CBufferingProcedure() override;

    // Makes the set-up writes and the start at once, then polls on the timer.
    // Finished follows, at once when a write fails. False (and nothing
    // called) while a cycle is already running.
    bool Start(ZDS4_HANDLE handle);
    // Ends a waiting cycle: no further call, buffering left as it is. Emits
    // Finished(Cancelled); does nothing when no cycle runs.
    void Cancel();
    bool IsRunning() const { return m_cycle.IsRunning(); }
    // The listing of the last cycle that completed, with its points.
    const ListingRef& Listing() const { return m_listing; }

    // Tests shorten the wait; the page keeps the cycle's interval.
    void SetPollInterval(std::chrono::milliseconds interval) { m_interval = interval; }

Q_SIGNALS:
    // listing: the procedure listing with CR LF line ends; empty unless Ok.
    void Finished(CBufferingProcedure::Outcome outcome, const QString& listing);

private:
    void Follow(const BufferingProcedureCycle::Step& step);

    BufferingProcedureCycle m_cycle;
    QTimer m_timer;
    std::chrono::milliseconds m_interval{0};  // 0: the cycle's own
    ListingRef m_listing;
};
