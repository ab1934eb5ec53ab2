// An in-memory transport for benchmarks: every write makes one fixed reply
// available from its start, and reads hand it out as fast as memory allows.
#pragma once

#include <cstdint>
#include <string>

#include "link/transport.h"

namespace zds4::test {

class MemoryDevice : public driver::Device {
public:
    explicit MemoryDevice(std::string reply) : reply_(std::move(reply)) {}

    uint64_t bytesWritten() const { return written_; }

    driver::FT_STATUS setTimeouts(uint32_t, uint32_t) override { return driver::FT_OK; }
    driver::FT_STATUS setBaudRate(uint32_t) override { return driver::FT_OK; }
    driver::FT_STATUS setDataCharacteristics(uint8_t, uint8_t, uint8_t) override { return driver::FT_OK; }
    driver::FT_STATUS purge(uint32_t mask) override;
    driver::FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) override;
    driver::FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override;
    driver::FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) override;
    driver::FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) override;
    driver::FT_STATUS close() override { return driver::FT_OK; }

private:
    std::string reply_;
    std::size_t readAt_ = 0;
    std::size_t available_ = 0; // end of what has been released to read
    uint64_t written_ = 0;
};

} // namespace zds4::test
