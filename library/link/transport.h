// The transport interface behind the driver operations: one object per open
// device, and device sources that list what can be opened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/driver.h"

namespace zds4::driver {

class Device {
public:
    virtual ~Device() = default;
    virtual FT_STATUS setTimeouts(uint32_t readMs, uint32_t writeMs) = 0;
    virtual FT_STATUS setBaudRate(uint32_t baud) = 0;
    virtual FT_STATUS setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) = 0;
    virtual FT_STATUS purge(uint32_t mask) = 0;
    virtual FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) = 0;
    // Waits up to the read time-out for the first byte; a time-out is FT_OK with 0 bytes.
    virtual FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) = 0;
    virtual FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) = 0;
    // Called once when the handle is closed; the object is destroyed afterwards.
    virtual FT_STATUS close() = 0;
};

// One entry of the device list.
struct DeviceEntry {
    std::string serialNumber; // at most kMaxSerialLength characters
    std::function<FT_STATUS(std::unique_ptr<Device> &out)> open;
};

// Device sources, in device list order.
std::vector<DeviceEntry> listSerialPorts();      // FTDI adapters, then ZDS4_PORTS
std::vector<DeviceEntry> listSimulatedDevices(); // ZDS4_SIMULATOR

// Hands an already open device to the handle table; used by tests and by the
// open operations. Returns the new handle (never 0, never reused).
FT_HANDLE attachDevice(std::shared_ptr<Device> device);

// Replaces the device list for tests; an empty function restores the real one.
void setDeviceListOverride(std::function<std::vector<DeviceEntry>()> list);

} // namespace zds4::driver
