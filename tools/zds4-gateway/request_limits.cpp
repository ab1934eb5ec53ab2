#include "request_limits.h"

#include <nlohmann/json.hpp>

#include "payloads.h"

namespace zds4::gateway {

std::optional<std::string> oversized(std::string_view payload) {
    if (payload.size() > kMaxRequestBytes)
        return "the request is " + std::to_string(payload.size()) + " bytes long; at most " +
               std::to_string(kMaxRequestBytes) + " are taken";
    // Brackets inside strings do not count; malformed JSON is the parser's to refuse.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        const char c = payload[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxRequestDepth)
                return "the request nests arrays and objects more than " + std::to_string(kMaxRequestDepth) +
                       " deep";
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string shown(std::string_view text) {
    constexpr std::size_t kShown = 64;
    if (text.size() <= kShown)
        return serialize(std::string(text));
    // A cut inside a UTF-8 sequence becomes U+FFFD in the serialized text.
    return serialize(std::string(text.substr(0, kShown))) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace zds4::gateway
