// The driver operations over the handle table and the device sources.
#include "link/driver.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#ifndef _WIN32
#include <pthread.h>
#endif

#include "link/recording.h"
#include "link/transport.h"
#include "link/turn_lock.h"

namespace zds4::driver {

// One open device. Slots live as long as the process and serve one device
// after another; a handle names its slot and the slot's generation at open,
// so a handle that was closed no longer matches once its slot moves on.
// A call pins its slot with a user count instead of taking the table's lock.
// Each slot has cache lines of its own: calls on one device write its user
// count, and must not slow down the calls on the device next to it.
struct alignas(64) Slot {
    std::atomic<uintptr_t> handle{0}; // the open handle served here; 0 while free or closing
    std::atomic<uint32_t> users{0};   // calls inside the device right now
    std::atomic<uint32_t> readMs{0};  // the read time-out last set
    std::atomic<std::thread::id> exchangeHolder{}; // the thread inside an exchange, if any
    TurnLock exchange;                // held for a whole exchange, and for each lone call
    // When the last exchange ended without taking a whole reply (a late reply
    // may still come), as clock ticks; 0 while the line is in step. Used
    // inside the exchange; atomic because an exchange that outlives its
    // handle's close may still set it while the slot is opened again.
    std::atomic<Clock::rep> unsettledSince{0};
    // Copied into a child process while in use: the child must neither wait
    // for locks held by threads it does not have nor share the parent's line.
    std::atomic<bool> retired{false};
    // A close waits here for the last user to leave. A condition variable
    // rather than std::atomic::wait: where the platform has no futex (MinGW),
    // that wait can miss its wake-up and a close then never returns.
    std::mutex drainedMutex;
    std::condition_variable drained;
    Device *device = nullptr;         // set while handle is, until the close has drained the users
    std::shared_ptr<Device> owner;    // guarded by the table's mutex
    uint32_t generation = 0;          // guarded by the table's mutex
};

namespace {

// Handles stay below 2^31: callers keep and type them as 32-bit numbers (the
// console reads a handle field as a signed 32-bit integer). 10 bits name one of
// 1024 devices open at once; 21 bits of generation make a stale handle match
// again only after its slot has served two million opens since.
constexpr unsigned kSlotBits = 10;
constexpr uint32_t kSlotCount = 1u << kSlotBits;
constexpr uint32_t kGenerations = (1u << 21) - 1; // 1 ... kGenerations
constexpr uint32_t kSetUpReadMs = 10000;

// The serial numbers of the last count. A program that counts and then asks
// for each serial number by index (ZDS4_GetCount, then ZDS4_GetSerialNumber
// for 0 ... n-1) is answered from it, so that listing n ports costs one
// listing rather than n: with many ports named, n listings of n ports each
// took seconds. It serves only while the configuration is the same and for a
// moment, so that a port plugged in or named later is seen by the next count.
struct ListSnapshot {
    std::vector<std::string> serials;
    Clock::time_point takenAt{};
    std::string ports, simulator; // ZDS4_PORTS and ZDS4_SIMULATOR as they were
    bool valid = false;
};
constexpr auto kSnapshotLife = std::chrono::seconds(2);

std::string environmentText(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

struct HandleTable {
    std::mutex mutex; // opening and closing
    Slot slots[kSlotCount];
    uint32_t everUsed = 0;            // slots handed out at least once
    uint16_t freed[kSlotCount] = {};  // closed slots, oldest first, so reuse rotates
    uint32_t freedHead = 0, freedCount = 0;
    std::function<std::vector<DeviceEntry>()> listOverride;
    ListSnapshot snapshot;
};

#ifndef _WIN32
void registerForkHandlers();
#endif

// Never destroyed: a process may exit while other threads are still inside
// calls, and a child of fork() holds copies of locks taken by threads it does
// not have; tearing the slots down at exit could wait for them for ever.
HandleTable &table() {
    static HandleTable &t = [] () -> HandleTable & {
        HandleTable *created = new HandleTable;
#ifndef _WIN32
        registerForkHandlers();
#endif
        return *created;
    }();
    return t;
}

// Sources beyond the serial ports. Filled while programs and libraries are
// loaded (before main, possibly from other threads' dlopen), read at each listing.
struct DeviceSources {
    std::mutex mutex;
    std::vector<DeviceSource> sources;
};

DeviceSources &deviceSources() {
    static DeviceSources s;
    return s;
}

#ifndef _WIN32
// The parent keeps its handles. A child gets a copy of the table in whatever
// state the parent's other threads left it: exchange locks and user counts
// taken by threads that do not exist there, and the parent's open lines. Every
// handle open at the fork is retired in the child, so a call on it returns
// FT_INVALID_HANDLE at once; its slot is never handed out again there. The
// table's own lock is held across the fork so that the copy is consistent.
void registerForkHandlers() {
    ::pthread_atfork([] { table().mutex.lock(); }, [] { table().mutex.unlock(); },
                     [] {
                         HandleTable &t = table();
                         for (uint32_t i = 0; i < t.everUsed; ++i)
                             if (t.slots[i].owner) {
                                 t.slots[i].retired.store(true);
                                 t.slots[i].handle.store(0);
                             }
                         t.mutex.unlock();
                     });
}
#endif

uintptr_t numberOf(FT_HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

Slot *slotOf(FT_HANDLE handle) {
    const uintptr_t n = numberOf(handle);
    const uintptr_t generation = n >> kSlotBits;
    if (generation == 0 || generation > kGenerations)
        return nullptr;
    Slot *slot = &table().slots[n & (kSlotCount - 1)];
    return slot->retired.load(std::memory_order_relaxed) ? nullptr : slot;
}

void unpin(Slot *slot) {
    // A close waits for the last user to leave; taking the lock before the
    // notice means a close that saw this user cannot miss it.
    if (slot->users.fetch_sub(1) == 1 && slot->handle.load() == 0) {
        { std::lock_guard lock(slot->drainedMutex); }
        slot->drained.notify_all();
    }
}

// A device pinned for the length of one driver call.
class DeviceRef {
public:
    explicit DeviceRef(FT_HANDLE handle) : slot_(slotOf(handle)) {
        if (!slot_)
            return;
        slot_->users.fetch_add(1);
        if (slot_->handle.load() != numberOf(handle)) {
            unpin(slot_);
            slot_ = nullptr;
        }
    }
    ~DeviceRef() {
        if (slot_)
            unpin(slot_);
    }
    DeviceRef(const DeviceRef &) = delete;
    DeviceRef &operator=(const DeviceRef &) = delete;
    Slot *slot() const { return slot_; }
    explicit operator bool() const { return slot_ != nullptr; }

private:
    Slot *slot_;
};

// Runs one operation on the device of an open handle, inside the exchange
// this thread holds or else under the device's lock for the one call.
template <class Operation> FT_STATUS onDevice(FT_HANDLE handle, Operation operation) {
    DeviceRef ref(handle);
    if (!ref)
        return FT_INVALID_HANDLE;
    Slot &slot = *ref.slot();
    if (slot.exchangeHolder.load(std::memory_order_relaxed) == std::this_thread::get_id())
        return operation(*slot.device);
    std::lock_guard lock(slot.exchange);
    if (slot.handle.load() != numberOf(handle))
        return FT_INVALID_HANDLE; // closed while this call waited its turn
    return operation(*slot.device);
}

std::vector<DeviceEntry> deviceList() {
    std::function<std::vector<DeviceEntry>()> override;
    {
        HandleTable &t = table();
        std::lock_guard lock(t.mutex);
        override = t.listOverride;
    }
    if (override)
        return override();
    std::vector<DeviceSource> sources;
    {
        DeviceSources &s = deviceSources();
        std::lock_guard lock(s.mutex);
        sources = s.sources;
    }
    std::vector<DeviceEntry> list = listSerialPorts();
    for (DeviceSource source : sources)
        for (DeviceEntry &entry : source())
            list.push_back(std::move(entry));
    for (DeviceEntry &entry : listReplayedDevices())
        list.push_back(std::move(entry));
    return list;
}

FT_STATUS openEntry(DeviceEntry &entry, FT_HANDLE *pHandle) {
    std::unique_ptr<Device> device;
    const FT_STATUS status = entry.open(device);
    if (status != FT_OK || !device) {
        recordFailedOpen(entry.serialNumber, status != FT_OK ? status : FT_DEVICE_NOT_OPENED);
        return status != FT_OK ? status : FT_DEVICE_NOT_OPENED;
    }
    std::shared_ptr<Device> opened(recordIfAsked(std::move(device), entry.serialNumber));
    FT_HANDLE handle = attachDevice(opened);
    if (!handle) {
        // Nothing may stay marked open behind an open that failed.
        opened->close();
        return FT_INSUFFICIENT_RESOURCES;
    }
    *pHandle = handle;
    return FT_OK;
}

} // namespace

void addDeviceSource(DeviceSource source) {
    DeviceSources &s = deviceSources();
    std::lock_guard lock(s.mutex);
    if (source && std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end())
        s.sources.push_back(source);
}

FT_HANDLE attachDevice(std::shared_ptr<Device> device) {
    HandleTable &t = table();
    std::lock_guard lock(t.mutex);
    if (!device)
        return nullptr;
    uint32_t index;
    if (t.freedCount > 0) {
        index = t.freed[t.freedHead];
        t.freedHead = (t.freedHead + 1) % kSlotCount;
        --t.freedCount;
    } else if (t.everUsed < kSlotCount) {
        index = t.everUsed++;
    } else {
        return nullptr;
    }
    Slot &slot = t.slots[index];
    slot.generation = slot.generation % kGenerations + 1;
    slot.owner = std::move(device);
    slot.device = slot.owner.get();
    slot.readMs.store(kSetUpReadMs);
    slot.unsettledSince.store(0, std::memory_order_relaxed);
    const uintptr_t n = uintptr_t{slot.generation} << kSlotBits | index;
    slot.handle.store(n);
    return reinterpret_cast<FT_HANDLE>(n);
}

void setDeviceListOverride(std::function<std::vector<DeviceEntry>()> list) {
    HandleTable &t = table();
    std::lock_guard lock(t.mutex);
    t.listOverride = std::move(list);
}

namespace {

// The serial numbers of the device list afresh, kept as the snapshot when they are the real list.
std::vector<std::string> takeSnapshot(std::string ports, std::string simulator) {
    std::vector<std::string> serials;
    for (const DeviceEntry &entry : deviceList())
        serials.push_back(entry.serialNumber);
    HandleTable &t = table();
    std::lock_guard lock(t.mutex);
    if (!t.listOverride)
        t.snapshot = {serials, Clock::now(), std::move(ports), std::move(simulator), true};
    return serials;
}

// The serial number at index: from the last count's snapshot while it serves, else listed afresh.
std::optional<std::string> serialAt(size_t index) {
    HandleTable &t = table();
    std::string ports = environmentText("ZDS4_PORTS"), simulator = environmentText("ZDS4_SIMULATOR");
    {
        std::lock_guard lock(t.mutex);
        const ListSnapshot &s = t.snapshot;
        if (!t.listOverride && s.valid && Clock::now() - s.takenAt < kSnapshotLife && s.ports == ports &&
            s.simulator == simulator) {
            if (index >= s.serials.size())
                return std::nullopt;
            return s.serials[index];
        }
    }
    const std::vector<std::string> serials = takeSnapshot(std::move(ports), std::move(simulator));
    if (index >= serials.size())
        return std::nullopt;
    return serials[index];
}

} // namespace

FT_STATUS FT_ListDevices(void *pArg1, void *pArg2, uint32_t flags) {
    if (flags == FT_LIST_NUMBER_ONLY) {
        if (!pArg1)
            return FT_INVALID_PARAMETER;
        *static_cast<uint32_t *>(pArg1) = static_cast<uint32_t>(
            takeSnapshot(environmentText("ZDS4_PORTS"), environmentText("ZDS4_SIMULATOR")).size());
        return FT_OK;
    }
    if (flags == (FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER)) {
        if (!pArg2)
            return FT_INVALID_PARAMETER;
        const uintptr_t index = reinterpret_cast<uintptr_t>(pArg1);
        const std::optional<std::string> serial = serialAt(index);
        if (!serial)
            return FT_DEVICE_NOT_FOUND;
        std::memcpy(pArg2, serial->c_str(), serial->size() + 1);
        return FT_OK;
    }
    return FT_INVALID_PARAMETER;
}

FT_STATUS FT_Open(int deviceNumber, FT_HANDLE *pHandle) {
    if (!pHandle)
        return FT_INVALID_PARAMETER;
    std::vector<DeviceEntry> list = deviceList();
    if (deviceNumber < 0 || static_cast<size_t>(deviceNumber) >= list.size())
        return FT_DEVICE_NOT_FOUND;
    return openEntry(list[static_cast<size_t>(deviceNumber)], pHandle);
}

FT_STATUS FT_OpenEx(void *pArg1, uint32_t flags, FT_HANDLE *pHandle) {
    if (!pHandle || !pArg1 || flags != FT_OPEN_BY_SERIAL_NUMBER)
        return FT_INVALID_PARAMETER;
    const char *serial = static_cast<const char *>(pArg1);
    for (DeviceEntry &entry : deviceList())
        if (entry.serialNumber == serial)
            return openEntry(entry, pHandle);
    return FT_DEVICE_NOT_FOUND;
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs) {
    DeviceRef ref(handle);
    const FT_STATUS status = onDevice(handle, [&](Device &d) { return d.setTimeouts(readTimeoutMs, writeTimeoutMs); });
    if (status == FT_OK && ref)
        ref.slot()->readMs.store(readTimeoutMs); // the whole-reply bound of the readers starts from it
    return status;
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, uint32_t baudRate) {
    return onDevice(handle, [&](Device &d) -> FT_STATUS { return d.setBaudRate(baudRate); });
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity) {
    return onDevice(handle, [&](Device &d) -> FT_STATUS { return d.setDataCharacteristics(wordLength, stopBits, parity); });
}

FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask) {
    return onDevice(handle, [&](Device &d) -> FT_STATUS { return d.purge(mask); });
}

FT_STATUS FT_Write(FT_HANDLE handle, const void *buffer, uint32_t bytesToWrite, uint32_t *bytesWritten) {
    return onDevice(handle, [&](Device &d) -> FT_STATUS {
        if (!bytesWritten || (!buffer && bytesToWrite))
            return FT_INVALID_PARAMETER;
        *bytesWritten = 0;
        return d.write(static_cast<const uint8_t *>(buffer), bytesToWrite, bytesWritten);
    });
}

FT_STATUS FT_Read(FT_HANDLE handle, void *buffer, uint32_t bytesToRead, uint32_t *bytesReturned) {
    return onDevice(handle, [&](Device &d) -> FT_STATUS {
        if (!bytesReturned || (!buffer && bytesToRead))
            return FT_INVALID_PARAMETER;
        *bytesReturned = 0;
        return d.read(static_cast<uint8_t *>(buffer), bytesToRead, bytesReturned);
    });
}

FT_STATUS FT_GetStatus(FT_HANDLE handle, uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) {
    return onDevice(handle, [&](Device &d) -> FT_STATUS {
        if (!rxBytes || !txBytes || !eventStatus)
            return FT_INVALID_PARAMETER;
        return d.getStatus(rxBytes, txBytes, eventStatus);
    });
}

FT_STATUS FT_Close(FT_HANDLE handle) {
    HandleTable &t = table();
    Slot *slot = slotOf(handle);
    Device *device;
    {
        std::lock_guard lock(t.mutex);
        if (!slot || slot->handle.load() != numberOf(handle))
            return FT_INVALID_HANDLE;
        slot->handle.store(0);
        device = slot->device;
    }
    // No new call reaches the device now. One that is waiting for bytes is
    // woken rather than waited for; the others finish their one operation.
    device->cancelReads();
    {
        std::unique_lock lock(slot->drainedMutex);
        slot->drained.wait(lock, [&] { return slot->users.load() == 0; });
    }
    std::shared_ptr<Device> owner;
    {
        std::lock_guard lock(t.mutex);
        owner = std::move(slot->owner);
        slot->device = nullptr;
    }
    const FT_STATUS status = owner->close();
    owner.reset();
    std::lock_guard lock(t.mutex);
    t.freed[(t.freedHead + t.freedCount) % kSlotCount] = static_cast<uint16_t>(slot - t.slots);
    ++t.freedCount;
    return status;
}

FT_STATUS readAvailableFor(FT_HANDLE handle, uint8_t *buffer, uint32_t size, int stop, uint32_t waitMs,
                           uint32_t *got) {
    return onDevice(handle, [&](Device &d) -> FT_STATUS {
        if (!got || (!buffer && size))
            return FT_INVALID_PARAMETER;
        *got = 0;
        return d.readAvailable(buffer, size, stop, waitMs, got);
    });
}

FT_STATUS readAvailable(FT_HANDLE handle, uint8_t *buffer, uint32_t size, int stop, Clock::time_point deadline,
                        uint32_t *got) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const uint32_t waitMs = left <= 0 ? 0 : static_cast<uint32_t>(std::min<long long>(left, UINT32_MAX));
    return readAvailableFor(handle, buffer, size, stop, waitMs, got);
}

uint32_t readTimeoutOf(FT_HANDLE handle) {
    DeviceRef ref(handle);
    return ref ? ref.slot()->readMs.load(std::memory_order_relaxed) : 0;
}

void cancelReads(FT_HANDLE handle) {
    DeviceRef ref(handle);
    if (ref)
        ref.slot()->device->cancelReads();
}

ExchangeLock::ExchangeLock(FT_HANDLE handle) {
    Slot *slot = slotOf(handle);
    // A handle that is not open takes no turn: its calls fail at once.
    if (!slot || slot->handle.load() != numberOf(handle))
        return;
    slot_ = slot;
    if (slot->exchangeHolder.load(std::memory_order_relaxed) == std::this_thread::get_id())
        return;
    slot->exchange.lock();
    slot->exchangeHolder.store(std::this_thread::get_id(), std::memory_order_relaxed);
    holds_ = true;
}

ExchangeLock::~ExchangeLock() {
    if (!holds_)
        return;
    slot_->exchangeHolder.store(std::thread::id{}, std::memory_order_relaxed);
    slot_->exchange.unlock();
}

Clock::time_point ExchangeLock::unsettledSince() const {
    return Clock::time_point(Clock::duration(slot_ ? slot_->unsettledSince.load(std::memory_order_relaxed) : 0));
}

void ExchangeLock::setUnsettledSince(Clock::time_point when) const {
    if (slot_)
        slot_->unsettledSince.store(when.time_since_epoch().count(), std::memory_order_relaxed);
}

} // namespace zds4::driver
