/*
 * Polls the controller's outputs on a thread of its own and hands the samples over through Take.
 * One mutex guards the flags, the pacer, the pending samples and the limits; Run gives it up
 * during library calls, so that a slow controller does not block the other methods. A request for
 * limits goes ahead of the next due sample, but waits while polling is paused.
 */
#include "console_core/live_poller.h"

#include <algorithm>

LiveCalls LiveCalls::Library() {
    return {ZDS4_GetOutAll, ZDS4_OutDecisionMax, ZDS4_OutDecisionMin, [] {
                int32_t code = 0;
                ZDS4_GetLastError(&code);
                return code;
            }};
}

// The thread starts within the initializer list, so the members that Run uses must be declared
// before m_thread in the class.
LivePoller::LivePoller(ZDS4_HANDLE handle, unsigned perSecond, bool bcc, LiveCalls calls)
    : m_handle(handle), m_calls(std::move(calls)), m_start(RatePacer::Clock::now()), m_pacer(perSecond), m_bcc(bcc),
      m_thread([this] { Run(); }) {}

LivePoller::~LivePoller() {
    // Run sees the stop only between reads, so the join can last as long as the read in progress.
    Stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void LivePoller::Stop() {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_wake.notify_all();
}

void LivePoller::SetRate(unsigned perSecond) {
    std::lock_guard lock(m_mutex);
    m_pacer.SetRate(perSecond);
    m_pacer.Start(RatePacer::Clock::now());
    m_wake.notify_all();
}

void LivePoller::SetBcc(bool bcc) {
    std::lock_guard lock(m_mutex);
    m_bcc = bcc;
}

void LivePoller::SetPaused(bool paused) {
    std::lock_guard lock(m_mutex);
    // Only a change from paused to running restarts the pacer; a repeated call with false leaves
    // the schedule alone.
    if (m_paused && !paused) {
        m_pacer.Start(RatePacer::Clock::now());
    }
    m_paused = paused;
    m_wake.notify_all();
}

bool LivePoller::Paused() const {
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void LivePoller::RequestLimits() {
    std::lock_guard lock(m_mutex);
    m_wantLimits = true;
    m_wake.notify_all();
}

std::vector<LiveSample> LivePoller::Take() {
    std::vector<LiveSample> taken;
    std::lock_guard lock(m_mutex);
    taken.swap(m_pending);
    // Puts the oldest sample first. If the limit were 4, samples a to e would lie as e b c d with
    // m_pendingFirst at 1, and the caller would get b c d e.
    std::rotate(taken.begin(), taken.begin() + static_cast<ptrdiff_t>(m_pendingFirst), taken.end());
    m_pendingFirst = 0;
    return taken;
}

bool LivePoller::TakeLimits(LimitsReading& reading) {
    std::lock_guard lock(m_mutex);
    // Each reading is handed out once; without a new one the caller's value stays untouched.
    if (!m_haveLimits) {
        return false;
    }
    reading = m_limits;
    m_haveLimits = false;
    return true;
}

void LivePoller::Run() {
    std::unique_lock lock(m_mutex);
    m_pacer.Start(RatePacer::Clock::now());
    for (;;) {
        if (m_paused && !m_stopping) {
            m_wake.wait(lock, [this] { return m_stopping || !m_paused; });
        } else if (!m_wantLimits && !m_stopping) {
            m_wake.wait_until(lock, m_pacer.Due(), [this] { return m_stopping || m_paused || m_wantLimits; });
        }
        if (m_stopping) {
            return;
        }
        if (m_paused || (!m_wantLimits && RatePacer::Clock::now() < m_pacer.Due())) {
            continue;  // paused, or woken early by a change of rate
        }
        // Copied under the lock, because the library calls below run without it.
        const bool bcc = m_bcc;
        if (m_wantLimits) {
            // Cleared before the calls, so that a request arriving while they run brings another
            // round.
            m_wantLimits = false;
            lock.unlock();
            LimitsReading reading;
            for (uint32_t out = 0; out < kLiveOutputs; ++out) {
                DecisionLimits& limits = reading.limits[out];
                for (auto [call, value] : {std::pair{&m_calls.decisionMax, &limits.upper},
                                           std::pair{&m_calls.decisionMin, &limits.lower}}) {
                    double read = NAN;
                    const uint32_t result = (*call)(m_handle, out, 0, &read, bcc);
                    *value = result == 0 ? read : NAN;
                    // Keeps the first failing code; a limit that fails becomes NaN while the
                    // others are still read.
                    reading.result = reading.result ? reading.result : result;
                }
            }
            lock.lock();
            m_limits = reading;
            m_haveLimits = true;
            continue;
        }
        lock.unlock();
        char record[kOutAllRecordLength] = {};
        const uint32_t result = m_calls.getOutAll(m_handle, record, bcc);
        const auto now = RatePacer::Clock::now();
        // The sample's time is when the read returned, in seconds since the poller was made.
        LiveSample sample = SampleFromRecord(std::chrono::duration<double>(now - m_start).count(), result, record);
        if (result != 0 && m_calls.controllerCode) {
            sample.controllerCode = m_calls.controllerCode();
        }
        lock.lock();
        // Once the limit is reached the newest sample overwrites the oldest, so a reader that
        // falls behind loses samples and memory stays bounded.
        if (m_pending.size() < kPendingLimit) {
            m_pending.push_back(sample);
        } else {
            m_pending[m_pendingFirst] = sample;
            m_pendingFirst = (m_pendingFirst + 1) % kPendingLimit;
        }
        m_pacer.Done(now);
    }
}
