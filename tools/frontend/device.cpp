#include "device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "errors.h"
#include "escaped_text.h"
#include "reasons.h"
#include "system.h"
#include "zds4_facts/failure_text.h"
#include "zds4_facts/no_controller.h"

#ifndef ZDS4_TOOL_MAINTENANCE_CODE
#define ZDS4_TOOL_MAINTENANCE_CODE "MAIN"
#endif

namespace zds4::cli {
namespace {

constexpr uint32_t kSetTimeouts = 0x54050607; // maintenance operation 'T'
constexpr uint32_t kOpenTimeoutMs = 10000;     // the read and write time-outs an open sets

uint32_t codeOf(const char *letters) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = (code << 8) | static_cast<unsigned char>(letters[i]);
    return code;
}

std::string knownSerials(const std::vector<DeviceEntry> &devices) {
    if (devices.empty())
        return facts::noControllerHint();
    std::string text = std::to_string(devices.size()) + " found:";
    for (const DeviceEntry &d : devices)
        text += " " + printable(d.serial);
    return text;
}

} // namespace

uint32_t maintenanceAccessCode() {
    const char *setting = std::getenv("ZDS4_MAINTENANCE_CODE");
    if (setting && std::strlen(setting) == 4) {
        bool ascii = true;
        for (int i = 0; i < 4; ++i)
            ascii = ascii && static_cast<unsigned char>(setting[i]) >= 0x20 && static_cast<unsigned char>(setting[i]) < 0x7F;
        if (ascii)
            return codeOf(setting);
    }
    return codeOf(ZDS4_TOOL_MAINTENANCE_CODE);
}

std::vector<DeviceEntry> listDevices() {
    uint32_t count = 0;
    if (const uint32_t r = ZDS4_GetCount(&count); r != 0)
        callFailed("ZDS4_GetCount", r);
    std::vector<DeviceEntry> devices;
    for (uint32_t i = 0; i < count; ++i) {
        char serial[256] = {};
        if (const uint32_t r = ZDS4_GetSerialNumber(i, serial); r != 0)
            callFailed("ZDS4_GetSerialNumber", r, "device " + std::to_string(i));
        serial[sizeof serial - 1] = '\0';
        devices.push_back({i, serial});
    }
    return devices;
}

// A --device that names a port by its path (it holds a "/"): the port is added to ZDS4_PORTS for
// this process, under its file name where that is short enough for a serial number, unless
// ZDS4_PORTS names it already. Returns the serial number to open.
std::string addPortOfPath(const std::string &path) {
    const char *ports = std::getenv("ZDS4_PORTS");
    // A port ZDS4_PORTS names already (by any name of the file) is opened under its serial number there.
    std::error_code error;
    if (ports && std::filesystem::exists(sys::pathOf(path), error)) {
        std::string_view rest = ports;
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find(','));
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            const size_t equals = entry.find('=');
            const std::string entryPath(equals == std::string_view::npos ? entry : entry.substr(equals + 1));
            if (sys::sameFile(entryPath, path))
                return std::string(equals == std::string_view::npos ? entry.substr(entry.find_last_of('/') + 1)
                                                                    : entry.substr(0, equals));
        }
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::string serial = !name.empty() && name.size() <= 15 ? name : "PORT";
    const std::string entry = serial + "=" + path;
    sys::setVariable("ZDS4_PORTS", ports && *ports ? (std::string(ports) + "," + entry).c_str() : entry.c_str());
    return serial;
}

// The serial number under which the device list kept a port given twice ("A=/p: left out, the same
// port as B=/q"): an FTDI adapter is listed under its own.
std::string keptAs(std::string_view trace, const std::string &entry) {
    const std::string leftOut = entry + ": left out, the same port as ";
    const size_t at = trace.rfind(leftOut);
    if (at == std::string_view::npos)
        return {};
    const std::string_view kept = trace.substr(at + leftOut.size());
    return std::string(kept.substr(0, kept.find('=')));
}

Device::Device(const DeviceOptions &options) : bcc_(options.bcc) {
    std::optional<std::string> wanted = options.serial;
    std::string path;
    if (wanted && wanted->find('/') != std::string::npos) {
        path = *wanted;
        wanted = addPortOfPath(path);
    }
    const std::vector<DeviceEntry> devices = listDevices();
    if (wanted) {
        bool found = false;
        for (const DeviceEntry &d : devices)
            found = found || d.serial == *wanted;
        if (!found && !path.empty())
            if (std::string kept = keptAs(TraceChannel::instance().text(), *wanted + "=" + path); !kept.empty()) {
                wanted = kept;
                found = true;
            }
        if (!found && !path.empty())
            throw Failure(kExitNoDevice, "zds4: no controller at " + printable(path) + " (" + knownSerials(devices) + ")");
        if (!found)
            throw Failure(kExitNoDevice, "zds4: no controller with serial number " + printable(*wanted) + " (" +
                                             knownSerials(devices) + ")");
        serial_ = *wanted;
        if (const uint32_t r = ZDS4_Open(&handle_, serial_.c_str()); r != 0)
            openFailed("ZDS4_Open", r, printable(serial_));
    } else {
        if (options.index >= devices.size())
            throw Failure(kExitNoDevice, "zds4: no controller at index " + std::to_string(options.index) + " (" +
                                             knownSerials(devices) + ")");
        serial_ = devices[options.index].serial;
        if (const uint32_t r = ZDS4_OpenByIndex(options.index, &handle_); r != 0)
            openFailed("ZDS4_OpenByIndex", r, "index " + std::to_string(options.index));
    }
    // The port behind the handle, for the reasons of later failures.
    std::string port = openedPort(TraceChannel::instance().text());
    setLinkInUse({port.empty() ? "controller " + printable(serial_) : port, options.timeoutMs.value_or(kOpenTimeoutMs)});
    if (options.timeoutMs) {
        ZDS4_MaintenanceLink link{handle_, nullptr};
        ZDS4_MaintenanceRequest request{kSetTimeouts, *options.timeoutMs, *options.timeoutMs};
        if (const uint32_t r = ZDS4_Maintenance(maintenanceAccessCode(), &link, nullptr, nullptr, &request); r != 0) {
            ZDS4_Close(handle_);
            handle_ = nullptr;
            callFailed("ZDS4_Maintenance", r, "setting the time-out (is ZDS4_MAINTENANCE_CODE right?)");
        }
    }
}

void Device::openFailed(const char *function, uint32_t result, const std::string &what) {
    // A port set-up that failed leaves the device open; it is ours to close.
    if (handle_)
        ZDS4_Close(handle_);
    handle_ = nullptr;
    const std::string reason = openFailureReason(TraceChannel::instance().text());
    const std::string detail = reason.empty() ? what : what + ": " + reason;
    if (result == 2) // the driver's "device not found": it went away since the listing
        throw Failure(kExitNoDevice, facts::failureSentence(function, result, 0, detail));
    callFailed(function, result, detail);
}

Device::~Device() {
    clearLinkInUse();
    if (handle_)
        ZDS4_Close(handle_);
}

} // namespace zds4::cli
