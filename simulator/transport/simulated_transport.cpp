// Simulated controllers behind the driver operations. A write hands the
// request to the model at once; its reply waits in a receive queue, so the
// driver operations behave as on a port: purge drops it, reads take what has
// arrived and wait up to the read time-out when nothing has.
#include "zds4_sim/simulated_transport.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "link/trace.h"

namespace zds4::driver {
namespace {

// Units and ports are made one after another by the thread that opens them,
// then used each from its own thread: a cache line of their own each, so that
// one controller's calls do not slow down the next one's.
struct alignas(64) Unit {
    explicit Unit(uint32_t seed) : controller(seed) {}
    std::mutex mutex;
    sim::Controller controller;
    bool open = false;
};

struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<Unit>> units;
};

Registry &registry() {
    static Registry r;
    return r;
}

std::shared_ptr<Unit> unitAt(unsigned index) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    while (r.units.size() <= index)
        r.units.push_back(std::make_shared<Unit>(static_cast<uint32_t>(r.units.size() + 1)));
    return r.units[index];
}

unsigned simulatorCount() {
    const char *text = std::getenv("ZDS4_SIMULATOR");
    if (!text || !*text)
        return 0;
    char *end = nullptr;
    const unsigned long n = std::strtoul(text, &end, 10);
    if (*end != '\0' || text[0] < '0' || text[0] > '9' || n > kMaxSimulatedDevices) {
        traceReason(protocol::TraceReason::Configuration, "ZDS4_SIMULATOR: \"%s\" is not a number of devices from 0 to %u\n", text, kMaxSimulatedDevices);
        return 0;
    }
    return static_cast<unsigned>(n);
}

class alignas(64) SimulatedPort final : public Device {
public:
    explicit SimulatedPort(std::shared_ptr<Unit> unit) : unit_(std::move(unit)) {}

    FT_STATUS setTimeouts(uint32_t readMs, uint32_t writeMs) override {
        std::lock_guard lock(mutex_);
        readMs_ = readMs;
        (void)writeMs; // writes never block here
        return FT_OK;
    }
    FT_STATUS setBaudRate(uint32_t baud) override { return baud == 0 ? FT_INVALID_PARAMETER : FT_OK; }
    FT_STATUS setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override {
        return (wordLength == 7 || wordLength == 8) && (stopBits == 0 || stopBits == 2) && parity <= 4
                   ? FT_OK
                   : FT_INVALID_PARAMETER;
    }

    FT_STATUS purge(uint32_t mask) override {
        std::lock_guard lock(mutex_);
        if (mask & FT_PURGE_RX) {
            rx_.clear();
            head_ = 0;
            paceFrom_ = 0;
            pace_ = 0;
        }
        return FT_OK;
    }

    FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) override {
        std::lock_guard lock(mutex_);
        if (head_ == rx_.size()) {
            rx_.clear();
            head_ = 0;
            paceFrom_ = 0;
            pace_ = 0;
        } else if (head_ > 0) {
            // Only the bytes not read yet count against the model's backlog
            // limit; a slow reply keeps its timing.
            if (head_ > paceFrom_) {
                paceStart_ += std::chrono::microseconds(static_cast<int64_t>(pace_) *
                                                        static_cast<int64_t>(head_ - paceFrom_));
                paceFrom_ = 0;
            } else {
                paceFrom_ -= head_;
            }
            rx_.erase(0, head_);
            head_ = 0;
        }
        const size_t before = rx_.size();
        uint32_t pace;
        {
            std::lock_guard unitLock(unit_->mutex);
            pace = unit_->controller.receive(data, size, rx_);
        }
        if (pace && rx_.size() > before) {
            pace_ = pace;
            paceFrom_ = before;
            paceStart_ = Clock::now();
        }
        *written = size;
        return FT_OK;
    }

    FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override {
        return take(data, size, kNoStop, UINT32_MAX, got);
    }

    FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) override {
        return take(data, size, stop, waitMs, got);
    }

    void cancelReads() override {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        wake_.notify_all();
    }

    FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) override {
        std::lock_guard lock(mutex_);
        *rxBytes = static_cast<uint32_t>(readyBytes());
        *txBytes = 0;
        *eventStatus = 0;
        return FT_OK;
    }

    FT_STATUS close() override {
        std::lock_guard unitLock(unit_->mutex);
        unit_->open = false;
        return FT_OK;
    }

private:
    using Clock = std::chrono::steady_clock;

    // Hands out what has arrived, up to size bytes and through the first stop
    // byte; waits, when nothing has, until a slow reply's next byte is due or
    // the wait runs out, whichever is first, or until the handle is closed.
    FT_STATUS take(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) {
        std::unique_lock lock(mutex_);
        if (cancelled_)
            return FT_IO_ERROR;
        if (size == 0)
            return FT_OK;
        size_t ready = readyBytes();
        if (ready == 0) {
            // Waits can end early (Windows' timer is coarse), so look again
            // until a byte has come, the wait has run out or a close came.
            const auto deadline = Clock::now() + std::chrono::milliseconds(std::min(waitMs, readMs_));
            const bool coming = head_ < rx_.size() && pace_;
            while ((ready = readyBytes()) == 0 && Clock::now() < deadline) {
                wake_.wait_until(lock, coming ? std::min(dueTime(head_), deadline) : deadline,
                                 [this] { return cancelled_; });
                if (cancelled_)
                    return FT_IO_ERROR;
            }
            if (ready == 0)
                return FT_OK;
        }
        size_t n = std::min<size_t>(size, ready);
        const char *from = rx_.data() + head_;
        if (stop != kNoStop)
            if (const void *end = std::memchr(from, stop, n))
                n = static_cast<size_t>(static_cast<const char *>(end) - from) + 1;
        std::memcpy(data, from, n);
        head_ += n;
        *got = static_cast<uint32_t>(n);
        return FT_OK;
    }

    Clock::time_point dueTime(size_t index) const {
        return paceStart_ + std::chrono::microseconds(static_cast<int64_t>(pace_) *
                                                      static_cast<int64_t>(index - paceFrom_ + 1));
    }

    // Bytes that have "arrived": all of them, unless a slow reply is coming in.
    size_t readyBytes() const {
        if (!pace_)
            return rx_.size() - head_;
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - paceStart_).count();
        const size_t last = std::min(rx_.size(), paceFrom_ + static_cast<size_t>(elapsed / pace_));
        return last > head_ ? last - head_ : 0;
    }

    std::shared_ptr<Unit> unit_;
    std::mutex mutex_;
    std::condition_variable wake_; // a close ends a wait for bytes
    bool cancelled_ = false;
    uint32_t readMs_ = 10000;
    std::string rx_;
    size_t head_ = 0;
    uint32_t pace_ = 0;       // microseconds between bytes from paceFrom_ on; 0 = at once
    size_t paceFrom_ = 0;
    Clock::time_point paceStart_{};
};

} // namespace

FT_STATUS openSimulatedDevice(unsigned index, std::unique_ptr<Device> &out) {
    std::shared_ptr<Unit> unit = unitAt(index);
    {
        std::lock_guard lock(unit->mutex);
        if (unit->open)
            return FT_DEVICE_NOT_OPENED;
        unit->open = true;
    }
    out = std::make_unique<SimulatedPort>(std::move(unit));
    return FT_OK;
}

void withSimulatedController(unsigned index, const std::function<void(sim::Controller &)> &fn) {
    std::shared_ptr<Unit> unit = unitAt(index);
    std::lock_guard lock(unit->mutex);
    fn(unit->controller);
}

std::vector<DeviceEntry> listSimulatedDevices() {
    std::vector<DeviceEntry> list;
    const unsigned n = simulatorCount();
    for (unsigned i = 0; i < n; ++i) {
        char serial[16];
        std::snprintf(serial, sizeof serial, "SIM%05u", i + 1);
        list.push_back({serial, [i](std::unique_ptr<Device> &out) { return openSimulatedDevice(i, out); }});
    }
    return list;
}

namespace {
// Listed after the serial ports from the moment this object is loaded.
const bool kRegistered = (addDeviceSource(listSimulatedDevices), true);
} // namespace

} // namespace zds4::driver
