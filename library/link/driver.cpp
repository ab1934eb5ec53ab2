// The driver operations over the handle table and the device sources.
#include "link/driver.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "link/transport.h"

namespace zds4::driver {
namespace {

// Open devices by handle number. Handles are never reused, so a slot serves
// one device for its whole life; slots come in chunks that are never freed
// while the process runs. A call pins its slot with a user count instead of
// taking a lock, because the readers make one driver call per reply byte.
struct Slot {
    std::atomic<Device *> device{nullptr};
    std::atomic<uint32_t> users{0};
    std::shared_ptr<Device> owner; // guarded by HandleTable::mutex
};

constexpr uintptr_t kChunkSize = 256;
constexpr uintptr_t kChunkCount = 4096; // about a million opens per process

struct HandleTable {
    std::mutex mutex; // opening and closing
    uintptr_t nextHandle = 1;
    std::atomic<Slot *> chunks[kChunkCount] = {};
    std::unique_ptr<Slot[]> owned[kChunkCount];
    std::function<std::vector<DeviceEntry>()> listOverride;
};

HandleTable &table() {
    static HandleTable t;
    return t;
}

Slot *slotOf(FT_HANDLE handle) {
    const uintptr_t n = reinterpret_cast<uintptr_t>(handle);
    if (n == 0 || n / kChunkSize >= kChunkCount)
        return nullptr;
    Slot *chunk = table().chunks[n / kChunkSize].load(std::memory_order_acquire);
    return chunk ? &chunk[n % kChunkSize] : nullptr;
}

// A device pinned for the length of one driver call.
class DeviceRef {
public:
    explicit DeviceRef(FT_HANDLE handle) : slot_(slotOf(handle)) {
        if (!slot_)
            return;
        slot_->users.fetch_add(1);
        device_ = slot_->device.load();
        if (!device_) {
            slot_->users.fetch_sub(1);
            slot_ = nullptr;
        }
    }
    ~DeviceRef() {
        if (slot_)
            slot_->users.fetch_sub(1);
    }
    DeviceRef(const DeviceRef &) = delete;
    DeviceRef &operator=(const DeviceRef &) = delete;
    Device *operator->() const { return device_; }
    explicit operator bool() const { return device_ != nullptr; }

private:
    Slot *slot_;
    Device *device_ = nullptr;
};

std::vector<DeviceEntry> deviceList() {
    std::function<std::vector<DeviceEntry>()> override;
    {
        HandleTable &t = table();
        std::lock_guard lock(t.mutex);
        override = t.listOverride;
    }
    if (override)
        return override();
    std::vector<DeviceEntry> list = listSerialPorts();
    for (DeviceEntry &entry : listSimulatedDevices())
        list.push_back(std::move(entry));
    return list;
}

FT_STATUS openEntry(DeviceEntry &entry, FT_HANDLE *pHandle) {
    std::unique_ptr<Device> device;
    const FT_STATUS status = entry.open(device);
    if (status != FT_OK)
        return status;
    if (!device)
        return FT_DEVICE_NOT_OPENED;
    FT_HANDLE handle = attachDevice(std::move(device));
    if (!handle)
        return FT_INSUFFICIENT_RESOURCES;
    *pHandle = handle;
    return FT_OK;
}

} // namespace

FT_HANDLE attachDevice(std::shared_ptr<Device> device) {
    HandleTable &t = table();
    std::lock_guard lock(t.mutex);
    const uintptr_t n = t.nextHandle;
    const uintptr_t chunk = n / kChunkSize;
    if (chunk >= kChunkCount || !device)
        return nullptr;
    if (!t.owned[chunk]) {
        t.owned[chunk] = std::make_unique<Slot[]>(kChunkSize);
        t.chunks[chunk].store(t.owned[chunk].get(), std::memory_order_release);
    }
    Slot &slot = t.owned[chunk][n % kChunkSize];
    slot.owner = std::move(device);
    slot.device.store(slot.owner.get());
    ++t.nextHandle;
    return reinterpret_cast<FT_HANDLE>(n);
}

void setDeviceListOverride(std::function<std::vector<DeviceEntry>()> list) {
    HandleTable &t = table();
    std::lock_guard lock(t.mutex);
    t.listOverride = std::move(list);
}

FT_STATUS FT_ListDevices(void *pArg1, void *pArg2, uint32_t flags) {
    if (flags == FT_LIST_NUMBER_ONLY) {
        if (!pArg1)
            return FT_INVALID_PARAMETER;
        *static_cast<uint32_t *>(pArg1) = static_cast<uint32_t>(deviceList().size());
        return FT_OK;
    }
    if (flags == (FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER)) {
        if (!pArg2)
            return FT_INVALID_PARAMETER;
        const uintptr_t index = reinterpret_cast<uintptr_t>(pArg1);
        const std::vector<DeviceEntry> list = deviceList();
        if (index >= list.size())
            return FT_DEVICE_NOT_FOUND;
        const std::string &serial = list[index].serialNumber;
        std::memcpy(pArg2, serial.c_str(), serial.size() + 1);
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

#define ZDS4_WITH_DEVICE(handle)                                                                   \
    DeviceRef device(handle);                                                                      \
    if (!device)                                                                                   \
        return FT_INVALID_HANDLE;

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs) {
    ZDS4_WITH_DEVICE(handle)
    return device->setTimeouts(readTimeoutMs, writeTimeoutMs);
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, uint32_t baudRate) {
    ZDS4_WITH_DEVICE(handle)
    return device->setBaudRate(baudRate);
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity) {
    ZDS4_WITH_DEVICE(handle)
    return device->setDataCharacteristics(wordLength, stopBits, parity);
}

FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask) {
    ZDS4_WITH_DEVICE(handle)
    return device->purge(mask);
}

FT_STATUS FT_Write(FT_HANDLE handle, const void *buffer, uint32_t bytesToWrite, uint32_t *bytesWritten) {
    ZDS4_WITH_DEVICE(handle)
    if (!bytesWritten || (!buffer && bytesToWrite))
        return FT_INVALID_PARAMETER;
    *bytesWritten = 0;
    return device->write(static_cast<const uint8_t *>(buffer), bytesToWrite, bytesWritten);
}

FT_STATUS FT_Read(FT_HANDLE handle, void *buffer, uint32_t bytesToRead, uint32_t *bytesReturned) {
    ZDS4_WITH_DEVICE(handle)
    if (!bytesReturned || (!buffer && bytesToRead))
        return FT_INVALID_PARAMETER;
    *bytesReturned = 0;
    return device->read(static_cast<uint8_t *>(buffer), bytesToRead, bytesReturned);
}

FT_STATUS FT_GetStatus(FT_HANDLE handle, uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) {
    ZDS4_WITH_DEVICE(handle)
    if (!rxBytes || !txBytes || !eventStatus)
        return FT_INVALID_PARAMETER;
    return device->getStatus(rxBytes, txBytes, eventStatus);
}

FT_STATUS FT_Close(FT_HANDLE handle) {
    Slot *slot = slotOf(handle);
    {
        std::lock_guard lock(table().mutex);
        if (!slot || !slot->device.exchange(nullptr))
            return FT_INVALID_HANDLE;
    }
    // Calls that pinned the device before the exchange finish first; no other
    // caller can reach this slot's owner any more.
    while (slot->users.load() != 0)
        std::this_thread::yield();
    std::shared_ptr<Device> device = std::move(slot->owner);
    return device->close();
}

} // namespace zds4::driver
