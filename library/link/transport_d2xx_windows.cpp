// Windows: the vendor's D2XX driver DLL, loaded at run time, serves the
// hardware ports. Nothing of it is needed to build or to run without it.
//
// Reads never block inside the driver: the readers ask how many bytes are
// queued and take them in one call; only an empty queue waits, on the
// driver's receive event and on a close event of ours together, so that the
// whole-reply deadline of the readers holds and a close wakes the reader.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "link/module_path_windows.h"
#include "link/trace.h"
#include "link/transport.h"

namespace zds4::driver {
namespace {

using VendorHandle = void *;

constexpr DWORD FT_EVENT_RXCHAR = 1;
constexpr uint8_t kCR = 0x0D;

// Whether the adapter is told to send a packet holding CR at once, rather
// than at the end of its latency timer: every reply ends with CR, so a short
// reply no longer waits out the timer (measured with the stand-in driver).
constexpr bool kReplyEndIsEventChar = true;

// The entry points, in the shapes the vendor's callers know.
struct VendorDriver {
    HMODULE module = nullptr;
    FT_STATUS(WINAPI *listDevices)(void *, void *, DWORD) = nullptr;
    FT_STATUS(WINAPI *openEx)(void *, DWORD, VendorHandle *) = nullptr;
    FT_STATUS(WINAPI *setTimeouts)(VendorHandle, ULONG, ULONG) = nullptr;
    FT_STATUS(WINAPI *setBaudRate)(VendorHandle, ULONG) = nullptr;
    FT_STATUS(WINAPI *setDataCharacteristics)(VendorHandle, UCHAR, UCHAR, UCHAR) = nullptr;
    FT_STATUS(WINAPI *purge)(VendorHandle, ULONG) = nullptr;
    FT_STATUS(WINAPI *write)(VendorHandle, void *, DWORD, DWORD *) = nullptr;
    FT_STATUS(WINAPI *read)(VendorHandle, void *, DWORD, DWORD *) = nullptr;
    FT_STATUS(WINAPI *getStatus)(VendorHandle, DWORD *, DWORD *, DWORD *) = nullptr;
    FT_STATUS(WINAPI *close)(VendorHandle) = nullptr;
    // Optional: a driver without them still works, a little slower.
    FT_STATUS(WINAPI *getQueueStatus)(VendorHandle, DWORD *) = nullptr;
    FT_STATUS(WINAPI *setEventNotification)(VendorHandle, DWORD, void *) = nullptr;
    FT_STATUS(WINAPI *setLatencyTimer)(VendorHandle, UCHAR) = nullptr;
    FT_STATUS(WINAPI *setChars)(VendorHandle, UCHAR, UCHAR, UCHAR, UCHAR) = nullptr;

    bool complete() const {
        return listDevices && openEx && setTimeouts && setBaudRate && setDataCharacteristics && purge && write &&
               read && getStatus && close;
    }
};

template <typename F> void bind(HMODULE module, F &slot, const char *name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

// Beside the program first, where programs commonly ship the driver DLL, then
// the system folder; never the current folder or PATH, where a planted copy
// could wait.
HMODULE loadVendorModule() {
    const std::wstring folder = moduleFolder(nullptr);
    if (!folder.empty()) {
        const std::wstring path = folder + L"ftd2xx.dll";
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            if (HMODULE m = LoadLibraryExW(path.c_str(), nullptr,
                                           LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32))
                return m;
    }
    return LoadLibraryExW(L"ftd2xx.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

const VendorDriver *vendor() {
    static VendorDriver driver;
    static std::once_flag once;
    std::call_once(once, [] {
        HMODULE m = loadVendorModule();
        if (!m)
            return;
        driver.module = m;
        bind(m, driver.listDevices, "FT_ListDevices");
        bind(m, driver.openEx, "FT_OpenEx");
        bind(m, driver.setTimeouts, "FT_SetTimeouts");
        bind(m, driver.setBaudRate, "FT_SetBaudRate");
        bind(m, driver.setDataCharacteristics, "FT_SetDataCharacteristics");
        bind(m, driver.purge, "FT_Purge");
        bind(m, driver.write, "FT_Write");
        bind(m, driver.read, "FT_Read");
        bind(m, driver.getStatus, "FT_GetStatus");
        bind(m, driver.close, "FT_Close");
        bind(m, driver.getQueueStatus, "FT_GetQueueStatus");
        bind(m, driver.setEventNotification, "FT_SetEventNotification");
        bind(m, driver.setLatencyTimer, "FT_SetLatencyTimer");
        bind(m, driver.setChars, "FT_SetChars");
    });
    return driver.complete() ? &driver : nullptr;
}

using Clock = std::chrono::steady_clock;

class VendorDevice final : public Device {
public:
    VendorDevice(const VendorDriver &d, VendorHandle h) : d_(d), h_(h) {
        cancelEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // Without an event of its own a close could not end that wait: look again every millisecond then.
        if (cancelEvent_ && d_.setEventNotification) {
            rxEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
            if (rxEvent_ && d_.setEventNotification(h_, FT_EVENT_RXCHAR, rxEvent_) != FT_OK) {
                CloseHandle(rxEvent_);
                rxEvent_ = nullptr;
            }
        }
        tuneAdapter();
    }
    ~VendorDevice() override {
        if (rxEvent_)
            CloseHandle(rxEvent_);
        if (cancelEvent_)
            CloseHandle(cancelEvent_);
    }
    VendorDevice(const VendorDevice &) = delete;
    VendorDevice &operator=(const VendorDevice &) = delete;

    FT_STATUS setTimeouts(uint32_t r, uint32_t w) override {
        const FT_STATUS s = d_.setTimeouts(h_, r, w);
        if (s == FT_OK)
            readMs_ = r;
        return s;
    }
    FT_STATUS setBaudRate(uint32_t baud) override { return d_.setBaudRate(h_, baud); }
    FT_STATUS setDataCharacteristics(uint8_t bits, uint8_t stop, uint8_t parity) override {
        return d_.setDataCharacteristics(h_, bits, stop, parity);
    }
    FT_STATUS purge(uint32_t mask) override {
        if (mask & FT_PURGE_RX)
            held_.clear();
        return d_.purge(h_, mask);
    }
    FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) override {
        DWORD n = 0;
        const FT_STATUS s = d_.write(h_, const_cast<uint8_t *>(data), size, &n);
        *written = n;
        return s;
    }

    // As the driver's own read: size bytes, or fewer when the read time-out
    // runs out, but woken by a close.
    FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override {
        if (cancelled_.load())
            return FT_IO_ERROR;
        const auto deadline = Clock::now() + std::chrono::milliseconds(readMs_);
        while (*got < size) {
            uint32_t n = 0;
            if (const FT_STATUS s = takeQueued(data + *got, size - *got, kNoStop, &n))
                return s;
            *got += n;
            if (*got == size || n > 0)
                continue;
            if (const FT_STATUS s = waitForBytes(deadline))
                return s == kTimedOut ? FT_OK : s;
        }
        return FT_OK;
    }

    FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) override {
        if (cancelled_.load())
            return FT_IO_ERROR;
        if (size == 0)
            return FT_OK;
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::min(waitMs, readMs_));
        for (;;) {
            if (const FT_STATUS s = takeQueued(data, size, stop, got); s != FT_OK || *got > 0)
                return s;
            if (const FT_STATUS s = size >= kGatherRoom ? gather(deadline) : waitForBytes(deadline))
                return s == kTimedOut ? FT_OK : s;
        }
    }

    void cancelReads() override {
        cancelled_.store(true);
        if (cancelEvent_)
            SetEvent(cancelEvent_);
    }

    FT_STATUS getStatus(uint32_t *rx, uint32_t *tx, uint32_t *events) override {
        DWORD a = 0, b = 0, c = 0;
        const FT_STATUS s = d_.getStatus(h_, &a, &b, &c);
        *rx = a + static_cast<uint32_t>(held_.size());
        *tx = b;
        *events = c;
        return s;
    }
    FT_STATUS close() override { return d_.close(h_); }

private:
    // Not a driver status: the wait ran out (FT_OK to the caller).
    static constexpr FT_STATUS kTimedOut = 0xFFFFFFFFu;
    // A long reply comes 62 bytes every 0.7 ms; waking for every packet costs
    // more than taking it. While the caller has room for this much more, the
    // reply is well under way: a few milliseconds of the wire gather between
    // looks, which delays its end by no more than that.
    static constexpr uint32_t kGatherRoom = 4096;
    static constexpr DWORD kGatherMs = 8;

    // The latency timer decides how long a short packet, the end of every
    // reply, waits in the adapter: ask for the lowest the driver takes (most
    // adapters refuse 1 and take 2).
    void tuneAdapter() {
        if (d_.setLatencyTimer) {
            bool set = false;
            for (const UCHAR ms : {UCHAR{1}, UCHAR{2}})
                if ((set = d_.setLatencyTimer(h_, ms) == FT_OK))
                    break;
            if (!set)
                trace("ftd2xx.dll: the latency timer was refused; it stays at the driver's setting\n");
        }
        if (kReplyEndIsEventChar && d_.setChars)
            d_.setChars(h_, kCR, 1, 0, 0); // an adapter without it only waits for its timer
    }

    FT_STATUS queuedBytes(DWORD *queued) {
        if (d_.getQueueStatus)
            return d_.getQueueStatus(h_, queued);
        DWORD tx = 0, events = 0;
        return d_.getStatus(h_, queued, &tx, &events);
    }

    // What has arrived, up to size and through the first stop byte, without
    // waiting. The driver cannot leave bytes past the stop in its queue, so
    // those are held here for the next read.
    FT_STATUS takeQueued(uint8_t *data, uint32_t size, int stop, uint32_t *got) {
        *got = 0;
        if (!held_.empty()) {
            uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(held_.size()));
            n = throughStop(held_.data(), n, stop);
            std::memcpy(data, held_.data(), n);
            held_.erase(held_.begin(), held_.begin() + n);
            *got = n;
            return FT_OK;
        }
        DWORD queued = 0;
        if (const FT_STATUS s = queuedBytes(&queued))
            return s;
        if (queued == 0)
            return FT_OK;
        DWORD n = 0;
        if (const FT_STATUS s = d_.read(h_, data, std::min<DWORD>(queued, size), &n))
            return s;
        const uint32_t kept = throughStop(data, n, stop);
        if (kept < n) {
            try {
                held_.assign(data + kept, data + n);
            } catch (const std::bad_alloc &) {
                // Bytes after a reply's end: the next exchange purges them anyway.
            }
        }
        *got = kept;
        return FT_OK;
    }

    static uint32_t throughStop(const uint8_t *data, uint32_t n, int stop) {
        if (stop == kNoStop)
            return n;
        const void *end = std::memchr(data, stop, n);
        return end ? static_cast<uint32_t>(static_cast<const uint8_t *>(end) - data) + 1 : n;
    }

    // Until bytes may have arrived, the deadline passed (kTimedOut) or the
    // handle is being closed (FT_IO_ERROR). Without the driver's event it
    // looks again every millisecond.
    FT_STATUS waitForBytes(Clock::time_point deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return kTimedOut;
        const HANDLE events[2] = {cancelEvent_, rxEvent_};
        const DWORD count = rxEvent_ ? 2 : 1;
        const DWORD ms = rxEvent_ ? static_cast<DWORD>(left) : 1;
        const DWORD woke = cancelEvent_ ? WaitForMultipleObjects(count, events, FALSE, ms) : (Sleep(ms), WAIT_TIMEOUT);
        if (cancelled_.load() || woke == WAIT_OBJECT_0)
            return FT_IO_ERROR;
        if (woke == WAIT_FAILED)
            return FT_IO_ERROR;
        return FT_OK;
    }

    // As waitForBytes(), but a fixed stretch of time rather than until bytes come.
    FT_STATUS gather(Clock::time_point deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return kTimedOut;
        const DWORD ms = std::min<DWORD>(kGatherMs, static_cast<DWORD>(left));
        if (cancelEvent_ ? WaitForSingleObject(cancelEvent_, ms) == WAIT_OBJECT_0 : (Sleep(ms), false))
            return FT_IO_ERROR;
        return cancelled_.load() ? FT_IO_ERROR : FT_OK;
    }

    const VendorDriver &d_;
    VendorHandle h_;
    uint32_t readMs_ = 10000;
    HANDLE rxEvent_ = nullptr;     // set by the driver when bytes arrive
    HANDLE cancelEvent_ = nullptr; // set by a close
    std::atomic<bool> cancelled_{false};
    std::vector<uint8_t> held_; // read past a stop byte, handed out first
};

} // namespace

std::vector<DeviceEntry> listSerialPorts() {
    std::vector<DeviceEntry> list;
    const VendorDriver *d = vendor();
    if (!d)
        return list;
    DWORD count = 0;
    if (d->listDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK)
        return list;
    for (DWORD i = 0; i < count; ++i) {
        char serial[64] = {};
        if (d->listDevices(reinterpret_cast<void *>(static_cast<uintptr_t>(i)), serial,
                           FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER) != FT_OK)
            continue;
        serial[sizeof serial - 1] = '\0';
        DeviceEntry entry;
        entry.serialNumber = serial;
        if (entry.serialNumber.size() > kMaxSerialLength)
            continue;
        entry.open = [d, name = entry.serialNumber](std::unique_ptr<Device> &out) -> FT_STATUS {
            VendorHandle h = nullptr;
            const FT_STATUS s = d->openEx(const_cast<char *>(name.c_str()), FT_OPEN_BY_SERIAL_NUMBER, &h);
            if (s != FT_OK)
                return s;
            out.reset(new (std::nothrow) VendorDevice(*d, h));
            if (!out) {
                d->close(h);
                return FT_INSUFFICIENT_RESOURCES;
            }
            return FT_OK;
        };
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace zds4::driver
