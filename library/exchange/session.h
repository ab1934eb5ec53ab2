// One exchange with a controller, from its purge to its last reply byte.
#pragma once

#include <cstdint>

#include "link/driver.h"

namespace zds4::exchange {

// Every exchange begins by making a Session, which purges both driver queues
// (its status ignored) before anything else, so that a late reply from an
// earlier exchange is not taken for this one's, and holds the device for the
// whole exchange. Requests go out through it.
class Session {
public:
    explicit Session(driver::FT_HANDLE handle);
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    driver::FT_HANDLE handle() const { return handle_; }

    // One FT_Write of the whole frame. Result: 0, the driver status (traced
    // with failedText), or 6 when fewer bytes went out ("Send timeout").
    uint32_t send(const char *frame, uint32_t size, const char *failedText) const;

private:
    // Held from the purge to the last reply byte: other threads' calls on this
    // handle wait until the exchange is over.
    driver::ExchangeLock lock_;
    driver::FT_HANDLE handle_;
};

} // namespace zds4::exchange
