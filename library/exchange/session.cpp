#include "exchange/session.h"

#include <algorithm>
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
    const Clock::time_point giveUp =
        Clock::now() + std::chrono::milliseconds(driver::readTimeoutOf(handle_)) + kQuietGap;
    for (;;) {
        const Clock::time_point quiet = lastHeard + kQuietGap;
        const Clock::time_point now = Clock::now();
        if (now >= quiet) {
            lock_.setUnsettledSince({});
            return result::kOk;
        }
        if (now >= giveUp) {
            lock_.setUnsettledSince(lastHeard);
            return traced(result::kInvalidTransfer, "%s(), <ERROR : Line not quiet>\n");
        }
        const Clock::time_point until = std::min(quiet, giveUp);
        uint8_t discarded[256];
        uint32_t got = 0;
        if (const driver::FT_STATUS status =
                driver::readAvailable(handle_, discarded, sizeof discarded, driver::kNoStop, until, &got))
            return traced(status, "%s(), <ERROR : Receive failed>\n");
        if (got > 0)
            lastHeard = Clock::now();
        else if (Clock::now() < until)
            // The transport does not wait for bytes; wait here instead.
            std::this_thread::sleep_until(until);
    }
}

uint32_t Session::send(const char *frame, uint32_t size, const char *failedText) const {
    if (const uint32_t r = letLineFallQuiet())
        return r;
    sent_ = true;
    uint32_t written = 0;
    const driver::FT_STATUS status = driver::FT_Write(handle_, frame, size, &written);
    if (status != driver::FT_OK)
        return traced(status, failedText);
    if (written != size)
        return traced(result::kInvalidTransfer, "%s(), <ERROR : Send timeout>\n");
    return result::kOk;
}

} // namespace zds4::exchange
