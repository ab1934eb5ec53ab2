#pragma once
// LivePoller: reads both outputs of one controller on a thread of its own at
// the chosen rate, so that the window never waits on the link. The face takes
// what was read when it paints (Take), as often as it likes. A failed read
// is a sample too (its result code, no values) and the next read comes at
// the rate as usual. The decision limits are read on the same thread, before
// the next sample, when asked for. Other callers of the library on the same
// handle (the buffering procedure) interleave with it a whole exchange at a
// time: the library holds a handle for each whole exchange.
//
// Stop() (and the destructor) ends the polling: no read starts after it; a
// read under way finishes first, within the library's reply time-out.

#include "console_core/live_sample.h"
#include "console_core/live_statistics.h"
#include "console_core/rate_control.h"

#include "ZDS4_DLL.h"

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The library calls the window makes, so that a test can script them.
struct LiveCalls {
    using OutAll = std::function<uint32_t(ZDS4_HANDLE, char* record, bool bcc)>;
    using Limit = std::function<uint32_t(ZDS4_HANDLE, uint32_t out, uint32_t io, double* value, bool bcc)>;
    OutAll getOutAll;
    Limit decisionMax;
    Limit decisionMin;
    // The controller code of the last-error pair, just after a failed read.
    std::function<int32_t()> controllerCode;

    static LiveCalls Library();
};

// What one read of the decision limits gave, per output.
struct LimitsReading {
    std::array<DecisionLimits, kLiveOutputs> limits;
    uint32_t result = 0;  // the first failing call's result; 0 when all succeeded
};

class LivePoller {
public:
    LivePoller(ZDS4_HANDLE handle, unsigned perSecond, bool bcc, LiveCalls calls = LiveCalls::Library());
    ~LivePoller();
    LivePoller(const LivePoller&) = delete;
    LivePoller& operator=(const LivePoller&) = delete;

    void SetRate(unsigned perSecond);
    void SetBcc(bool bcc);
    // A paused poller makes no call.
    void SetPaused(bool paused);
    bool Paused() const;
    void RequestLimits();
    void Stop();

    // The samples read since the last Take, oldest first. Past kPendingLimit
    // untaken samples the oldest go, so that a face that stops taking does
    // not grow memory.
    std::vector<LiveSample> Take();
    // The limits read since the last call, if any were.
    bool TakeLimits(LimitsReading& reading);

    static constexpr size_t kPendingLimit = 1 << 16;

private:
    void Run();

    const ZDS4_HANDLE m_handle;
    const LiveCalls m_calls;
    const RatePacer::Clock::time_point m_start;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    RatePacer m_pacer;          // guarded by m_mutex
    bool m_bcc;                 // guarded by m_mutex
    bool m_paused = false;      // guarded by m_mutex
    bool m_stopping = false;    // guarded by m_mutex
    bool m_wantLimits = true;   // guarded by m_mutex: read when the window opens
    bool m_haveLimits = false;  // guarded by m_mutex
    LimitsReading m_limits;     // guarded by m_mutex
    std::vector<LiveSample> m_pending;  // guarded by m_mutex
    size_t m_pendingFirst = 0;          // guarded by m_mutex: the oldest, once full
    std::thread m_thread;               // last: starts once the rest is made
};
