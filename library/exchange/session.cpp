#include "exchange/session.h"

#include <thread>

#include "link/results.h"

namespace zds4::exchange {

using driver::Clock;

Session::Session(driver::FT_HANDLE handle) : lock_(handle), handle_(handle) {
    driver::FT_Purge(handle, driver::FT_PURGE_RX | driver::FT_PURGE_TX);
}

Session::~Session() {
    if (sent_ && !replyTaken_)
        lock_.setUnsettledSince(Clock::now());
}

uint32_t Session::letLineFallQuiet() const {
    Clock::time_point lastHeard = lock_.unsettledSince();
    if (lastHeard == Clock::time_point{})
        return result::kOk;
    // Bytes still coming a read time-out and a gap after the wait began: a
    // controller that streams on. The call gives up rather than wait longer.
    const Clock::time_point busyAfter =
        Clock::now() + std::chrono::milliseconds(driver::readTimeoutOf(handle_)) + kQuietGap;
    for (;;) {
        // Quiet only once a read that ends after the gap has found nothing.
        const Clock::time_point quiet = lastHeard + kQuietGap;
        uint8_t discarded[256];
        uint32_t got = 0;
        if (const driver::FT_STATUS status =
                driver::readAvailable(handle_, discarded, sizeof discarded, driver::kNoStop, quiet, &got))
            return traced(status, protocol::TraceReason::ReceiveFailed);
        const Clock::time_point now = Clock::now();
        if (got > 0) {
            lastHeard = now;
            if (lastHeard >= busyAfter) {
                lock_.setUnsettledSince(lastHeard);
                return traced(result::kInvalidTransfer, protocol::TraceReason::LineNotQuiet);
            }
        } else if (now >= quiet) {
            lock_.setUnsettledSince({});
            return result::kOk;
        } else {
            // The transport waits no longer than its read time-out, or not at
            // all: wait out the rest here; what comes meanwhile is queued.
            std::this_thread::sleep_until(quiet);
        }
    }
}

uint32_t Session::send(const char *frame, uint32_t size, const char *failedText) const {
    if (const uint32_t r = letLineFallQuiet())
        return r;
    sent_ = true;
    uint32_t written = 0;
    const driver::FT_STATUS status = driver::FT_Write(handle_, frame, size, &written);
    if (status != driver::FT_OK)
        return traced(status, protocol::TraceReason::SendFailed, failedText);
    if (written != size)
        return traced(result::kInvalidTransfer, protocol::TraceReason::SendTimeout);
    return result::kOk;
}

} // namespace zds4::exchange
