// The gateway's request parser: any bytes as a request's payload, answered on
// a simulated controller. Every answer must be one JSON object that says
// whether it succeeded, whatever came in (depth, size, NULs, names).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "requests.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("ZDS4_SIMULATOR", "1", 1);
    unsetenv("ZDS4_PORTS");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const zds4::cli::Device device = [] {
        zds4::cli::DeviceOptions o;
        o.serial = "SIM00001";
        return zds4::cli::Device(o);
    }();
    // A buffering cycle takes seconds on the controller; what it was asked is the parser's part.
    const auto noCycle = [](const zds4::gateway::BufferRequest &) { return nlohmann::json::object(); };
    const std::string reply =
        zds4::gateway::answer(device, std::string_view(reinterpret_cast<const char *>(data), size), noCycle);
    const nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
    if (!j.is_object() || !j.contains("ok") || !j["ok"].is_boolean())
        std::abort();
    return 0;
}
