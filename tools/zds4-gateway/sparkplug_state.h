// A primary host application's word about itself on spBv1.0/STATE/<host id>:
// {"online": true|false, "timestamp": N}. The payload comes from anyone who may
// publish on the broker, so it is bounded before it is parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zds4::gateway::sparkplug {

inline constexpr std::size_t kMaxStateBytes = 1024; // a real one is about 45 bytes

struct HostState {
    bool online = false;
    uint64_t timestampMs = 0; // the host's, milliseconds since the epoch (UTC)
};

// The state, or nothing when the payload is no such JSON object.
std::optional<HostState> parseHostState(std::string_view payload);

std::string stateTopic(const std::string &hostId);

} // namespace zds4::gateway::sparkplug
