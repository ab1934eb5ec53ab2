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
    // The reply readers' entry: takes the bytes that have already arrived, up to
    // size, in one call, ending after the first byte equal to stop (kNoStop: no
    // such byte), so that nothing past a reply's end leaves the receive queue.
    // Only when none has arrived does it wait, for at most waitMs and never
    // longer than the read time-out; a time-out is FT_OK with 0 bytes.
    // The default hands over one byte through read() and waits its full read
    // time-out; a transport that keeps what the port delivered in a buffer of
    // its own overrides it to take that buffer's contents in one call.
    virtual FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) {
        (void)stop;
        (void)waitMs;
        return read(data, size == 0 ? 0 : 1, got);
    }
    // The handle is being closed: a read that is waiting now returns FT_IO_ERROR
    // at once, and so does every read after it. The default does nothing, so a
    // waiting read ends at its time-out; a transport whose reads can block
    // wakes them (an event descriptor beside the port in its poll(), a
    // condition variable) so that a close from another thread is quick.
    virtual void cancelReads() {}
    virtual FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) = 0;
    // Called once when the handle is closed; the object is destroyed afterwards.
    virtual FT_STATUS close() = 0;
};

// One entry of the device list.
struct DeviceEntry {
    std::string serialNumber; // at most kMaxSerialLength characters
    std::function<FT_STATUS(std::unique_ptr<Device> &out)> open;
};

// The serial ports: FTDI adapters, then ZDS4_PORTS. They come first in the device list.
std::vector<DeviceEntry> listSerialPorts();

// A source of devices listed after the serial ports, in the order the sources
// were added; adding one twice lists it once. The simulated controllers
// (ZDS4_SIMULATOR) are such a source, added by the simulator's transport when
// it is loaded, so that the library never names the simulator.
using DeviceSource = std::vector<DeviceEntry> (*)();
void addDeviceSource(DeviceSource source);

// Hands an already open device to the handle table; used by tests and by the
// open operations. Returns the new handle, never 0, or 0 when every slot of
// the table is taken (the device is then left to the caller, still open).
FT_HANDLE attachDevice(std::shared_ptr<Device> device);

// Replaces the device list for tests; an empty function restores the real one.
void setDeviceListOverride(std::function<std::vector<DeviceEntry>()> list);

} // namespace zds4::driver
