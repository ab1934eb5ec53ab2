// Reading replies: the growable reply buffer, the CR-terminated reader and the
// counted reader. Both take what has already arrived in one driver call, and
// both are bounded: by the longest reply the request can legitimately bring,
// and in time by the read time-out plus that reply's time on the wire.
#pragma once

#include <cstdint>

#include "link/driver.h"

namespace zds4 {

// Released on every path by its destructor. reserve() grows in whole steps of
// 256 bytes; the readers grow it geometrically, so that a long reply costs a
// few allocations rather than one per 256 bytes.
class ReplyBuffer {
public:
    static constexpr uint32_t kStep = 256;
    ReplyBuffer() = default;
    ReplyBuffer(const ReplyBuffer &) = delete;
    ReplyBuffer &operator=(const ReplyBuffer &) = delete;
    ~ReplyBuffer();

    bool reserve(uint32_t needed);
    // At least needed: twice the capacity (256 at first) but no more than
    // limit, rounded up to whole steps.
    bool grow(uint32_t needed, uint32_t limit);
    void release();

    uint8_t *data = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0;

    const char *text() const { return reinterpret_cast<const char *>(data); }

private:
    bool resize(uint64_t newCapacity);
};

// Test hook: the nth growth of a reply buffer from now on (0 = the next) fails
// as an allocation would; -1 turns it off. One failure, then growth works again.
void failGrowth(int nth);

// Room a CR-terminated reply gets beyond the normal reply of its request
// (dataLength + 10 bytes): an error reply with text after its code, or a normal
// reply a few bytes too long, still reaches the callers' own checks.
constexpr uint32_t kReplyMargin = 64;

// The longest reply a request whose normal reply carries dataLength data bytes
// may bring before the reader gives up on it.
constexpr uint32_t longestReply(uint64_t dataLength) {
    const uint64_t longest = dataLength + 10 + kReplyMargin;
    return longest > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(longest);
}

// The time a reply of at most longest bytes has to be complete in: the
// handle's read time-out from now, plus the time those bytes take on the wire
// at 921600 baud. The clock is read once, at the start; the first read, which
// in most exchanges brings the whole reply, is handed the whole time without
// another look at the clock.
class ReplyTime {
public:
    ReplyTime(driver::FT_HANDLE handle, uint32_t longest);
    // One driver read of what has arrived (driver::readAvailable), waiting at
    // most for what is left of the time.
    driver::FT_STATUS read(uint8_t *buffer, uint32_t size, int stop, uint32_t *got);
    // The whole time has run out.
    bool over() const { return driver::Clock::now() >= deadline_; }

private:
    driver::FT_HANDLE handle_;
    driver::Clock::time_point deadline_;
    uint32_t firstWaitMs_;
    bool first_ = true;
};

// Reads up to and including CR, at most longest bytes. Result: 0, a driver
// status, 6 (time-out, the whole-reply time ran out, or longest bytes without
// a CR: then the rest is purged and it is traced) or 9.
uint32_t readUntilCR(driver::FT_HANDLE handle, ReplyBuffer &reply, uint32_t longest);

// Makes room for a NUL after the reply (at least 256 bytes) and writes it. 0 or 9.
uint32_t finishForText(ReplyBuffer &reply);

// Reads exactly maximum bytes, or up to a CR once the first four bytes show an
// error reply. Result: 0, a driver status or 6 (time-out, or the whole-reply
// time ran out).
uint32_t readCounted(driver::FT_HANDLE handle, uint8_t *destination, uint32_t maximum, uint32_t *count);

} // namespace zds4
