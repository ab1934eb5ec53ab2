/*
 * Collects a controller's reply from the driver, either up to a CR into a growing buffer or as a
 * counted block into the caller's memory. Both readers loop over ReplyTime::read, which gives the
 * first driver call the full wait and later ones the same fixed deadline, so a trickling reply
 * cannot extend its time. An empty read ends the loop as a time-out. finishForText can then
 * terminate the buffer for use as text.
 */
#include "link/reply_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "link/trace.h"
#include "protocol/frame_codec.h"

namespace zds4 {
namespace {
std::atomic<int> g_growthsBeforeFailure{-1};

// Counts down the growths a test lets through; true for the one it fails.
bool growthFails() {
    // From 1, the first call stores 0 and returns false, the second stores -1 and returns true. A
    // failed exchange reloads left, so concurrent growths each take their own count.
    int left = g_growthsBeforeFailure.load(std::memory_order_relaxed);
    while (left >= 0 && !g_growthsBeforeFailure.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
        ;
    return left == 0;
}

// Rounds up to a multiple of 256: 1 gives 256, 257 gives 512. In 64 bits the addition cannot wrap
// for a 32-bit size.
uint64_t wholeSteps(uint64_t bytes) {
    return (bytes + ReplyBuffer::kStep - 1) / ReplyBuffer::kStep * ReplyBuffer::kStep;
}

// 921600 baud, 8N1: ten bit times a byte.
constexpr uint64_t kWireBytesPerSecond = 92160;

constexpr uint8_t kCR = static_cast<uint8_t>(frame::kCR);

// Traces why a read that brought nothing failed when the whole-reply time, not
// the read time-out, is what ran out.
void traceIfLate(const ReplyTime &time) {
    if (time.over())
        ZDS4_TRACE_REASON(protocol::TraceReason::ReplyIncomplete);
}
} // namespace

void failGrowth(int nth) { g_growthsBeforeFailure.store(nth, std::memory_order_relaxed); }

ReplyBuffer::~ReplyBuffer() { release(); }

void ReplyBuffer::release() {
    std::free(data);
    data = nullptr;
    length = 0;
    capacity = 0;
}

bool ReplyBuffer::resize(uint64_t newCapacity) {
    if (newCapacity > UINT32_MAX || growthFails())
        return false;
    // On failure realloc leaves the old block valid, so data and capacity change only after
    // success and the destructor still frees the right pointer.
    void *p = std::realloc(data, static_cast<size_t>(newCapacity));
    if (!p)
        return false;
    data = static_cast<uint8_t *>(p);
    capacity = static_cast<uint32_t>(newCapacity);
    return true;
}

bool ReplyBuffer::reserve(uint32_t needed) {
    return capacity >= needed || resize(wholeSteps(needed));
}

bool ReplyBuffer::grow(uint32_t needed, uint32_t limit) {
    if (capacity >= needed)
        return true;
    // With capacity 512, needed 513 and limit 5000 the result is 1024. With limit 600 the doubling
    // is cut to 600, which rounds up to 768.
    const uint64_t doubled = std::max<uint64_t>(uint64_t{capacity} * 2, kStep);
    return resize(wholeSteps(std::max<uint64_t>(needed, std::min<uint64_t>(doubled, limit))));
}

ReplyTime::ReplyTime(driver::FT_HANDLE handle, uint32_t longest) : handle_(handle) {
    // Rounded up, so a short reply never gets zero time: 74 bytes take 803 microseconds, which the
    // first wait below counts as 1 ms.
    const uint64_t wireUs = (uint64_t{longest} * 1000000 + kWireBytesPerSecond - 1) / kWireBytesPerSecond;
    const uint64_t readMs = driver::readTimeoutOf(handle);
    deadline_ = driver::Clock::now() + std::chrono::milliseconds(readMs) + std::chrono::microseconds(wireUs);
    firstWaitMs_ = static_cast<uint32_t>(std::min<uint64_t>(readMs + (wireUs + 999) / 1000, UINT32_MAX));
}

driver::FT_STATUS ReplyTime::read(uint8_t *buffer, uint32_t size, int stop, uint32_t *got) {
    if (first_) {
        first_ = false;
        return driver::readAvailableFor(handle_, buffer, size, stop, firstWaitMs_, got);
    }
    return driver::readAvailable(handle_, buffer, size, stop, deadline_, got);
}

uint32_t readUntilCR(driver::FT_HANDLE handle, ReplyBuffer &reply, uint32_t longest) {
    reply.length = 0;
    ReplyTime time(handle, longest);
    for (;;) {
        if (reply.length >= longest) {
            // No reply this request can bring is as long: what follows is not
            // waited for, and what has come is dropped with the rest.
            driver::FT_Purge(handle, driver::FT_PURGE_RX);
            ZDS4_TRACE_REASON(protocol::TraceReason::ReplyTooLong, static_cast<unsigned>(longest));
            return 6;
        }
        if (reply.length == reply.capacity && !reply.grow(reply.length + 1, longest))
            return 9;
        // Rounding can leave the capacity above longest, so the room is cut to it: 84 allowed in a
        // 256-byte buffer reads at most 84.
        const uint32_t room = std::min(reply.capacity, longest) - reply.length;
        uint32_t got = 0;
        const driver::FT_STATUS status = time.read(reply.data + reply.length, room, kCR, &got);
        if (status != driver::FT_OK)
            return status;
        if (got == 0) {
            traceIfLate(time);
            return 6;
        }
        reply.length += got;
        // The driver read stops at a CR, so one can only be the last byte received.
        if (reply.data[reply.length - 1] == kCR)
            return 0;
    }
}

uint32_t finishForText(ReplyBuffer &reply) {
    // Adding one for the NUL would wrap to 0 here.
    if (reply.length == UINT32_MAX)
        return 9;
    const uint32_t needed = reply.length + 1 > ReplyBuffer::kStep ? reply.length + 1 : ReplyBuffer::kStep;
    if (!reply.reserve(needed))
        return 9;
    reply.data[reply.length] = '\0';
    return 0;
}

uint32_t readCounted(driver::FT_HANDLE handle, uint8_t *destination, uint32_t maximum, uint32_t *count) {
    *count = 0;
    if (maximum == 0)
        return 0;
    ReplyTime time(handle, maximum);
    constexpr uint32_t kHeader = frame::kHeaderSize;
    bool errorReply = false;
    for (;;) {
        // The header alone first: once it shows an error reply, the read ends
        // at the first CR after it and must not take bytes beyond.
        const uint32_t want = *count < kHeader ? std::min(maximum, kHeader) - *count : maximum - *count;
        uint32_t got = 0;
        const driver::FT_STATUS status =
            time.read(destination + *count, want, errorReply ? kCR : driver::kNoStop, &got);
        if (status != driver::FT_OK)
            return status;
        if (got == 0) {
            traceIfLate(time);
            return 6;
        }
        // Worked out before the count moves on. The header may come in pieces, and with a maximum
        // below four bytes it is never classified.
        const bool headerDone = *count < kHeader && *count + got == kHeader;
        *count += got;
        if (headerDone)
            errorReply = frame::classify(destination, kHeader) == frame::ReplyClass::Error;
        else if (errorReply && destination[*count - 1] == kCR)
            return 0;
        // Also ends an error reply that fills the maximum without a CR.
        if (*count >= maximum)
            return 0;
    }
}

} // namespace zds4
