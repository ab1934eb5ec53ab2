// The controller a command talks to: found by serial number or device-list
// index, opened, set up as the global options ask and closed on every path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ZDS4_DLL.h"

namespace zds4::cli {

struct DeviceOptions {
    std::optional<std::string> serial; // --device
    uint32_t index = 0;                 // --index
    bool bcc = false;                   // --bcc
    std::optional<uint32_t> timeoutMs;  // --timeout
};

struct DeviceEntry {
    uint32_t index;
    std::string serial;
};

// The controllers in the library's device-list order; throws a Failure when the list cannot be read.
std::vector<DeviceEntry> listDevices();

class Device {
public:
    // Throws Failure: kExitNoDevice when there is no such controller, kExitCallFailed when it does not open.
    explicit Device(const DeviceOptions &options);
    ~Device();
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;

    ZDS4_HANDLE handle() const { return handle_; }
    bool bcc() const { return bcc_; }
    const std::string &serial() const { return serial_; }

private:
    [[noreturn]] void openFailed(const char *function, uint32_t result, const std::string &detail);

    ZDS4_HANDLE handle_ = nullptr;
    bool bcc_ = false;
    std::string serial_;
};

// The library's maintenance access code: the build's, unless ZDS4_MAINTENANCE_CODE holds four ASCII letters.
uint32_t maintenanceAccessCode();

} // namespace zds4::cli
