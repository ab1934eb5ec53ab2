// The scripted transport: records every driver call and byte written, plays
// scripted replies and injects failures.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/driver.h"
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
    void respond(std::string_view bytes) { replies_.push_back({std::string(bytes), false}); }
    // A reply that arrives whole, delay after the write that releases it:
    // a controller that answers after the library gave up. Until then a purge
    // cannot drop it, and the replies released after it queue behind it.
    void respondLate(std::string_view bytes, std::chrono::milliseconds delay) {
        replies_.push_back({std::string(bytes), false, delay});
    }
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
    // At most this many bytes per readAvailable call (1 at first, as if every
    // byte came on its own; a large number hands over all that is waiting).
    void deliverPerRead(uint32_t bytes) { perRead_ = bytes; }

    // Real time, for replies that misbehave on the wire. Reads that find
    // nothing wait, as on a port, for the read time-out set (or the shorter
    // wait the reader asks for) instead of returning at once; a close wakes them.
    void waitWhenEmpty(bool on) { waitWhenEmpty_ = on; }
    // Waits (at most bound) until a read waits for bytes that have not come: a
    // test that acts on a call in the middle of its read waits for this, not
    // for a fixed time that a loaded machine may not keep.
    bool awaitBlockedRead(std::chrono::milliseconds bound = std::chrono::seconds(60));
    // The replies' bytes arrive one every interval, counted from the write;
    // a purge drops only those that have arrived (an endless reply goes on).
    void pace(std::chrono::microseconds interval) { pace_ = interval; }
    // The next write releases prefix and then filler bytes without end.
    void respondEndless(std::string_view prefix, char filler);

    const std::vector<Call> &calls() const { return calls_; }
    std::vector<std::string> callNames() const;
    size_t count(std::string_view op) const;
    // Reads since the last write: the reply reading of the last request (an
    // exchange after a failed one also reads before it writes, to let the
    // line fall quiet).
    size_t readsAfterLastWrite() const;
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
    driver::FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) override;
    void cancelReads() override;
    driver::FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) override;
    driver::FT_STATUS close() override;

private:
    // Records the call; returns a non-zero status when a failure is scripted for it.
    driver::FT_STATUS enter(const std::string &op, std::vector<uint64_t> args);
    // Bytes a read may take now (pacing and the read limit applied).
    uint64_t available() const;
    // Waits, when nothing is available, until a paced byte is due, waitMs ran
    // out or a close came; false for a close.
    bool awaitBytes(uint32_t waitMs);
    driver::FT_STATUS take(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got);

    using Clock = std::chrono::steady_clock;
    std::mutex wakeMutex_; // only the close's wake-up crosses threads
    std::condition_variable wake_;
    bool cancelled_ = false;
    int blockedReads_ = 0; // reads waiting in awaitBytes, under wakeMutex_
    std::condition_variable blocked_;
    bool waitWhenEmpty_ = false;
    std::chrono::microseconds pace_{0};
    Clock::time_point pacedFrom_{};
    bool endless_ = false;
    char filler_ = 0;
    uint32_t perRead_ = 1;

    std::vector<Call> calls_;
    std::vector<std::string> frames_;
    struct Reply {
        std::string bytes;
        bool endless; // filler bytes follow without end
        std::chrono::milliseconds delay{0};
    };
    // The bytes of pending_ from lateFrom_ on arrive at lateAt_.
    static constexpr size_t kNotLate = SIZE_MAX;
    size_t lateFrom_ = kNotLate;
    Clock::time_point lateAt_{};
    bool lateToCome() const { return lateFrom_ != kNotLate && Clock::now() < lateAt_; }
    std::deque<Reply> replies_;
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
