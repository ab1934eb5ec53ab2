// What a request may hold, checked on its raw bytes before anything parses or
// copies it: a request comes from anyone who may publish on the broker, and a
// JSON value nested deep enough overflows any recursive walk of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zds4::gateway {

inline constexpr std::size_t kMaxRequestBytes = 64 * 1024; // a real request is below 200 bytes
inline constexpr std::size_t kMaxRequestDepth = 16;        // arrays and objects within one another
inline constexpr std::size_t kMaxNameLength = 64;          // no function name is half as long

// The reason the payload is refused, or nothing when it fits.
std::optional<std::string> oversized(std::string_view payload);

// A text of the request as an error line may show it: quoted and escaped like
// JSON (a NUL cannot cut the line), and cut after a few dozen characters.
std::string shown(std::string_view text);

} // namespace zds4::gateway
