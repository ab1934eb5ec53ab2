// One exchange with a controller, from its purge to its last reply byte.
#pragma once

#include <chrono>
#include <cstdint>

#include "link/driver.h"

namespace zds4::exchange {

// How long the line must stay silent before a request follows an exchange
// that did not take a whole reply. A reply carries no target, so a reply that
// comes late, after its exchange gave up, would be taken for the next
// request's. The gap must outlast any pause inside a reply still on its way:
// the wire adds 11 us a byte at 921600 baud, but a USB adapter holds what it
// received for up to its latency timer (1 to 16 ms) before passing it on, and
// a loaded host adds its own delays; and it should cover a controller that
// answers a little after the time-out ran out. 200 ms is more than ten times
// the longest latency timer, and it is paid only after a failure, which has
// already cost a time-out or a bad reply.
inline constexpr std::chrono::milliseconds kQuietGap{200};

// Every exchange begins by making a Session, which purges both driver queues
// (its status ignored) before anything else and holds the device for the
// whole exchange. Requests go out through it. A Session that sent a request
// and was never told that its reply was taken whole leaves the line marked
// unsettled, and the next exchange's send() first lets the line fall quiet.
class Session {
public:
    explicit Session(driver::FT_HANDLE handle);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    driver::FT_HANDLE handle() const { return handle_; }

    // One FT_Write of the whole frame. Result: 0, the driver status (traced
    // with failedText), or 6 when fewer bytes went out ("Send timeout").
    // After an exchange that did not take its reply whole, it first discards
    // what arrives until nothing has come for kQuietGap (since that exchange
    // ended or since the last byte); when bytes still come the read time-out
    // and one gap after it began, nothing is sent and the result is 6.
    uint32_t send(const char *frame, uint32_t size, const char *failedText) const;

    // The reply was taken whole: a normal reply of the expected length with
    // its BCC field and CR, or an error reply up to its CR. The line is in
    // step again.
    void replyTaken() const { replyTaken_ = true; }

private:
    uint32_t letLineFallQuiet() const;

    // Held from the purge to the last reply byte: other threads' calls on this
    // handle wait until the exchange is over.
    driver::ExchangeLock lock_;
    driver::FT_HANDLE handle_;
    mutable bool sent_ = false;
    mutable bool replyTaken_ = false;
};

} // namespace zds4::exchange
