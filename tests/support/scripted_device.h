// The scripted transport: records every driver call and byte written, plays
// scripted replies and injects failures.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/transport.h"

namespace zds4::test {

class ScriptedDevice : public driver::Device {
public:
    struct Call {
        std::string op;             // "SetTimeouts", "Purge", "Write", "Read", ...
        std::vector<uint64_t> args; // the call's numeric arguments
    };

    // Queued replies: each write releases the next one into the receive queue,
    // so that the purge at the start of an exchange does not drop it.
    void respond(std::string_view bytes) { replies_.emplace_back(bytes); }
    // Bytes already waiting in the receive queue (a purge drops them).
    void preload(std::string_view bytes) { pending_ += bytes; }

    // Makes the nth call (0 = the next) of op return status instead.
    void failOn(const std::string &op, driver::FT_STATUS status, int nth = 0);
    // The next write reports only this many bytes written.
    void shortWrite(uint32_t bytes) { shortWrite_ = bytes; }
    // Reads deliver at most this many more bytes, then time out.
    void limitReads(uint64_t bytes) { readLimit_ = bytes; }
    // Off: reads are neither recorded nor counted (nor can they be made to
    // fail), which keeps replies of a million bytes fast under the sanitizers.
    void recordReads(bool on) { recordReads_ = on; }
    // Event status reported by GetStatus.
    void setEventStatus(uint32_t status) { eventStatus_ = status; }

    const std::vector<Call> &calls() const { return calls_; }
    std::vector<std::string> callNames() const;
    size_t count(std::string_view op) const;
    const std::vector<std::string> &frames() const { return frames_; }
    std::string written() const;
    std::string pending() const { return pending_; }
    uint32_t readTimeout() const { return readMs_; }
    bool closed() const { return closed_; }
    void clearRecord() {
        calls_.clear();
        frames_.clear();
    }

    driver::FT_STATUS setTimeouts(uint32_t readMs, uint32_t writeMs) override;
    driver::FT_STATUS setBaudRate(uint32_t baud) override;
    driver::FT_STATUS setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override;
    driver::FT_STATUS purge(uint32_t mask) override;
    driver::FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) override;
    driver::FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override;
    driver::FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) override;
    driver::FT_STATUS close() override;

private:
    // Records the call; returns a non-zero status when a failure is scripted for it.
    driver::FT_STATUS enter(const std::string &op, std::vector<uint64_t> args);

    std::vector<Call> calls_;
    std::vector<std::string> frames_;
    std::deque<std::string> replies_;
    std::string pending_;
    size_t readAt_ = 0;
    std::map<std::string, std::map<int, driver::FT_STATUS>> failures_;
    std::map<std::string, int> seen_;
    int64_t shortWrite_ = -1;
    uint64_t readLimit_ = UINT64_MAX;
    uint32_t eventStatus_ = 0;
    uint32_t readMs_ = 0;
    bool closed_ = false;
    bool recordReads_ = true;
};

// A scripted device attached to the handle table, as a test hands it to the library.
struct ScriptedLink {
    std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>();
    driver::FT_HANDLE handle = driver::attachDevice(device);
    ~ScriptedLink() { driver::FT_Close(handle); }
    ScriptedDevice *operator->() const { return device.get(); }
};

} // namespace zds4::test
