#include "zds4_facts/no_controller.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zds4::facts {
namespace {

// Replaces the one {name} field of text by value.
std::string filled(std::string text, std::string_view name, std::string_view value) {
    std::string field(1, '{');
    field.append(name).push_back('}');
    if (const size_t at = text.find(field); at != std::string::npos)
        text.replace(at, field.size(), value);
    return text;
}

std::string setting(const char *name) {
    const char *value = std::getenv(name);
    if (!value)
        return std::string(kNotSet);
    std::string quoted(1, '"');
    quoted.append(value).push_back('"');
    return quoted;
}

// The ttys the FTDI driver has bound, as the library looks for them; none where sysfs is not there.
std::string adapters() {
#ifdef _WIN32
    return filled(std::string(kAdaptersWindows), "count", kNoAdapter);
#else
    std::size_t count = 0;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/sys/bus/usb-serial/drivers/ftdi_sio", error)) {
        const std::string name = entry.path().filename().string();
        count += name.rfind("ttyUSB", 0) == 0;
    }
    return filled(std::string(kAdaptersPosix), "count", count ? std::to_string(count) : std::string(kNoAdapter));
#endif
}

} // namespace

std::string noControllerHint() {
    std::string hint = filled(std::string(kNoControllerHint), "adapters", adapters());
    hint = filled(std::move(hint), "ports", setting("ZDS4_PORTS"));
    return filled(std::move(hint), "simulator", setting("ZDS4_SIMULATOR"));
}

} // namespace zds4::facts
