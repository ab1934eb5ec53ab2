/*
 * Serves one fixed reply from memory without ever waiting. The unread bytes are those from readAt_
 * up to available_: a write opens that window over the whole reply, both read calls move readAt_
 * forward, and a receive purge closes it. Before the first write, and once the reply is used up,
 * reads succeed with zero bytes.
 */
#include "memory_device.h"

#include <algorithm>
#include <cstring>

namespace zds4::test {

using namespace zds4::driver;

FT_STATUS MemoryDevice::purge(uint32_t mask) {
    if (mask & FT_PURGE_RX)
        readAt_ = available_ = 0;
    return FT_OK;
}

FT_STATUS MemoryDevice::write(const uint8_t *, uint32_t size, uint32_t *written) {
    written_ += size;
    *written = size;
    // Rewinds even if the last reply was not read to its end, so replies never queue up.
    readAt_ = 0;
    available_ = reply_.size();
    return FT_OK;
}

FT_STATUS MemoryDevice::read(uint8_t *data, uint32_t size, uint32_t *got) {
    const std::size_t n = std::min<std::size_t>(size, available_ - readAt_);
    if (n == 1)
        *data = static_cast<uint8_t>(reply_[readAt_]);
    else
        std::memcpy(data, reply_.data() + readAt_, n);
    readAt_ += n;
    *got = static_cast<uint32_t>(n);
    return FT_OK;
}

FT_STATUS MemoryDevice::readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t, uint32_t *got) {
    std::size_t n = std::min<std::size_t>(size, available_ - readAt_);
    const char *from = reply_.data() + readAt_;
    // The stop byte is handed over too, hence the + 1: a stop found at offset 4 gives 5 bytes.
    if (stop != kNoStop)
        if (const void *end = std::memchr(from, stop, n))
            n = static_cast<std::size_t>(static_cast<const char *>(end) - from) + 1;
    std::memcpy(data, from, n);
    readAt_ += n;
    *got = static_cast<uint32_t>(n);
    return FT_OK;
}

FT_STATUS MemoryDevice::getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) {
    *rxBytes = static_cast<uint32_t>(available_ - readAt_);
    *txBytes = 0;
    *eventStatus = 0;
    return FT_OK;
}

} // namespace zds4::test
