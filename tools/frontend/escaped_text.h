// Texts from the outside (serial numbers, replies, traces) made safe to show:
// as a JSON string, or on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace zds4::cli {

// s as a JSON string literal, quotes included.
std::string jsonString(std::string_view s);
// s with control characters, backslash and bytes above 0x7E escaped (\x1b), for a terminal.
std::string printable(std::string_view s);

} // namespace zds4::cli
