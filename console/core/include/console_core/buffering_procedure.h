#pragma once
// BufferingProcedureCycle: one whole buffering cycle on OUT1, as the
// "Buffering Procedure" page runs it: fixed set-up writes, start, a state
// poll every second until the buffer is full, stop, final data point, rapid
// upload, listing.
//
// The cycle never waits and never reads a clock: the face does both. Start()
// and Poll() return a Step; while the step is not done, the face waits
// step.wait (a single-shot timer started after the call, so that every poll
// comes a full interval after the call before it, never early) and then
// calls Poll(). Meanwhile the face keeps painting and may Cancel(), which
// ends the cycle with no further library call. A done step carries the
// outcome and, when Ok, the listing to show.
//
//   BufferingProcedureCycle cycle;            // bound to ZDS4_DLL
//   Step step = cycle.Start(handle);
//   while (!step.done) { wait(step.wait); step = cycle.Poll(); }

#include "console_core/listing.h"

#include "ZDS4_DLL.h"
#include "zds4_facts/buffering_procedure.h"

#include <chrono>
#include <functional>
#include <string_view>

// The library calls the procedure makes, so that a test can watch or script
// them; Library() binds them to ZDS4_DLL.
struct BufferingProcedureCalls {
    using Setting = std::function<uint32_t(ZDS4_HANDLE, uint32_t io, uint32_t* value, bool bcc)>;
    using OutSetting = std::function<uint32_t(ZDS4_HANDLE, uint32_t out, uint32_t io, uint32_t* value, bool bcc)>;
    using LongSetting = std::function<uint32_t(ZDS4_HANDLE, uint32_t io, int32_t* value, bool bcc)>;
    using OutRead = std::function<uint32_t(ZDS4_HANDLE, uint32_t out, uint32_t* value, bool bcc)>;
    using RapidRead = std::function<uint32_t(ZDS4_HANDLE, uint32_t out, BufferDataRequest* request,
                                             const int32_t* diffSel, bool bcc)>;

    Setting bufferingMode;
    Setting bufferingType;
    Setting bufferingRate;
    Setting storeNum;
    Setting sampleTriggerStoreNum;
    Setting selfStop;
    OutSetting eventCondition;
    LongSetting triggerDelay;
    Setting triggerPoint;
    Setting execBuffering;
    OutRead bufferState;
    OutRead finalDataPoint;
    RapidRead rapidRead;

    static BufferingProcedureCalls Library();
};

// The value the procedure writes with a function.
constexpr int32_t ProcedureValue(std::string_view function) {
    for (const zds4::facts::ProcedureWrite& write : zds4::facts::kBufferingProcedureWrites) {
        if (write.function == function) {
            return write.value;
        }
    }
    return 0;
}

class BufferingProcedureCycle {
public:
    enum class Outcome { Ok, Error, Cancelled };

    struct Step {
        bool done = false;
        std::chrono::milliseconds wait{0};  // before the next Poll(), when not done
        Outcome outcome = Outcome::Ok;      // when done
        ListingRef listing;                 // when done and Ok
    };

    static constexpr std::chrono::milliseconds kPollInterval{zds4::facts::kProcedurePollMilliseconds};
    static constexpr uint32_t kStoredPoints = ProcedureValue("ZDS4_BufferStoreNum");
    static constexpr uint32_t kBufferFull = zds4::facts::kBufferFullState;

    explicit BufferingProcedureCycle(BufferingProcedureCalls calls = BufferingProcedureCalls::Library());

    // Makes the set-up writes and the start; done at once when a write fails.
    // A done step with Outcome::Error, and nothing called, while running.
    Step Start(ZDS4_HANDLE handle);
    // One state read; when the buffer is full: stop, final point, upload.
    // A done Cancelled step when no cycle runs.
    Step Poll();
    // Ends a waiting cycle: no further call, buffering left as it is.
    void Cancel() { m_running = false; }
    bool IsRunning() const { return m_running; }

private:
    Step Wait() const { return {false, kPollInterval, Outcome::Ok, {}}; }
    Step Finish(Outcome outcome, ListingRef listing = {});
    uint32_t Write(const zds4::facts::ProcedureWrite& step);
    Step Conclude();

    BufferingProcedureCalls m_calls;
    ZDS4_HANDLE m_handle = nullptr;
    bool m_running = false;
};
