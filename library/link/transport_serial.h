// Serial ports through termios.
#pragma once

#include <memory>
#include <string>

#include "link/transport.h"

namespace zds4::driver {

// Opens a serial port (or pseudo-terminal) in raw mode, 921600 8N1.
FT_STATUS openSerialPort(const std::string &path, std::unique_ptr<Device> &out);

// Parses ZDS4_PORTS ("SERIAL=PATH" or "PATH", separated by ","); malformed
// entries and serial numbers longer than kMaxSerialLength are left out.
std::vector<DeviceEntry> parsePortList(const char *ports);

// Serial number of an FTDI adapter from its /dev/serial/by-id name, or "".
std::string serialFromById(const std::string &name);

} // namespace zds4::driver
