// USB serial adapters as the kernel describes them in sysfs: which ttys the
// FTDI driver has bound, with the USB attributes that name them, and the
// adapter's latency timer. Tests point the roots at a fake tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zds4::driver {

struct DeviceTree {
    std::string sys = "/sys";
    std::string dev = "/dev";
};

// The tree in use; a test's replacement holds until it restores the default.
DeviceTree deviceTree();
void setDeviceTree(DeviceTree tree);

struct UsbSerialPort {
    std::string tty;          // "ttyUSB0"
    std::string serialNumber; // the USB serial number, plus "A", "B", ... per interface on multi-port chips
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    unsigned interfaceNumber = 0;
};

// The ttys bound to the FTDI driver, in tty order (ttyUSB2 before ttyUSB10).
// Adapters without a serial number are left out.
std::vector<UsbSerialPort> scanFtdiPorts(const std::string &sysRoot);

// The last component of the path's target ("ttyUSB0" for a by-id link), or "".
std::string ttyNameOf(const std::string &path);

// The interface letter the vendor's driver appends for a multi-port chip.
std::string withInterfaceLetter(const std::string &serial, unsigned interfaceNumber);

// Sets a USB serial tty's latency timer to 1 ms where sysfs has one and lets
// us write it. False when there is none or it cannot be written.
bool lowerLatencyTimer(const std::string &sysRoot, const std::string &tty);

} // namespace zds4::driver
