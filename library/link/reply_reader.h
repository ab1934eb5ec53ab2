// Reading replies one byte per driver call: the growable reply buffer, the
// CR-terminated reader and the counted reader.
#pragma once

#include <cstdint>

#include "link/driver.h"

namespace zds4 {

// Grows only, in whole steps of 256 bytes; released on every path by its destructor.
class ReplyBuffer {
public:
    static constexpr uint32_t kStep = 256;
    ReplyBuffer() = default;
    ReplyBuffer(const ReplyBuffer &) = delete;
    ReplyBuffer &operator=(const ReplyBuffer &) = delete;
    ~ReplyBuffer();

    bool reserve(uint32_t needed);
    void release();

    uint8_t *data = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0;

    const char *text() const { return reinterpret_cast<const char *>(data); }
};

// Test hook: the nth growth of a reply buffer from now on (0 = the next) fails
// as an allocation would; -1 turns it off. One failure, then growth works again.
void failGrowth(int nth);

// Reads up to and including CR. Result: 0, a driver status, 6 (time-out) or 9.
uint32_t readUntilCR(driver::FT_HANDLE handle, ReplyBuffer &reply);

// Makes room for a NUL after the reply (at least 256 bytes) and writes it. 0 or 9.
uint32_t finishForText(ReplyBuffer &reply);

// Reads exactly maximum bytes, or up to a CR once the first four bytes show an
// error reply. Result: 0, a driver status or 6 (time-out).
uint32_t readCounted(driver::FT_HANDLE handle, uint8_t *destination, uint32_t maximum, uint32_t *count);

} // namespace zds4
