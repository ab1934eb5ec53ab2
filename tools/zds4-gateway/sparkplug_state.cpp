#include "sparkplug_state.h"

#include <nlohmann/json.hpp>

namespace zds4::gateway::sparkplug {

std::optional<HostState> parseHostState(std::string_view payload) {
    if (payload.size() > kMaxStateBytes)
        return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(payload, nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    const auto online = j.find("online");
    const auto timestamp = j.find("timestamp");
    // A negative or fractional timestamp is no time of the host's; nlohmann keeps non-negative integers unsigned.
    if (online == j.end() || !online->is_boolean() || timestamp == j.end() || !timestamp->is_number_unsigned())
        return std::nullopt;
    return HostState{online->get<bool>(), timestamp->get<uint64_t>()};
}

std::string stateTopic(const std::string &hostId) { return "spBv1.0/STATE/" + hostId; }

} // namespace zds4::gateway::sparkplug
