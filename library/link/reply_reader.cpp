#include "link/reply_reader.h"

#include <atomic>
#include <cstdlib>

#include "protocol/frame_codec.h"

namespace zds4 {
namespace {
std::atomic<int> g_growthsBeforeFailure{-1};

// Counts down the growths a test lets through; true for the one it fails.
bool growthFails() {
    int left = g_growthsBeforeFailure.load(std::memory_order_relaxed);
    while (left >= 0 && !g_growthsBeforeFailure.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
        ;
    return left == 0;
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

bool ReplyBuffer::reserve(uint32_t needed) {
    if (capacity >= needed)
        return true;
    const uint64_t missing = uint64_t{needed} - capacity;
    const uint64_t steps = (missing + kStep - 1) / kStep;
    const uint64_t grown = capacity + steps * kStep;
    if (grown > UINT32_MAX || growthFails())
        return false;
    void *p = std::realloc(data, static_cast<size_t>(grown));
    if (!p)
        return false;
    data = static_cast<uint8_t *>(p);
    capacity = static_cast<uint32_t>(grown);
    return true;
}

uint32_t readUntilCR(driver::FT_HANDLE handle, ReplyBuffer &reply) {
    reply.length = 0;
    for (;;) {
        uint8_t byte = 0;
        uint32_t got = 0;
        const driver::FT_STATUS status = driver::FT_Read(handle, &byte, 1, &got);
        if (status != driver::FT_OK)
            return status;
        if (got == 0)
            return 6;
        if (reply.length == UINT32_MAX || !reply.reserve(reply.length + 1))
            return 9;
        reply.data[reply.length++] = byte;
        if (byte == static_cast<uint8_t>(frame::kCR))
            return 0;
    }
}

uint32_t finishForText(ReplyBuffer &reply) {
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
    bool errorReply = false;
    for (;;) {
        uint32_t got = 0;
        const driver::FT_STATUS status = driver::FT_Read(handle, destination + *count, 1, &got);
        if (status != driver::FT_OK)
            return status;
        if (got == 0)
            return 6;
        const uint8_t byte = destination[*count];
        ++*count;
        if (*count == frame::kHeaderSize)
            errorReply = frame::classify(destination, frame::kHeaderSize) == frame::ReplyClass::Error;
        if (errorReply && byte == static_cast<uint8_t>(frame::kCR))
            return 0;
        if (*count >= maximum)
            return 0;
    }
}

} // namespace zds4
