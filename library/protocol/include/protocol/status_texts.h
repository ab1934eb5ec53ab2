// What each result code, driver status and controller error code means, in
// words, for the tools and bindings that report a failure to a person.
#pragma once

#include <cstdint>
#include <cstddef>

namespace zds4::protocol {

struct CodeText {
    uint32_t code;
    const char *text;
};

// Result codes of the library itself.
inline constexpr CodeText kResultTexts[] = {
    {0, "success"},
    {4, "controller error"},
    {5, "invalid parameter"},
    {6, "invalid transfer or reply"},
    {9, "reply buffer not obtainable"},
};

// Driver statuses, passed through unchanged by the connection functions; a
// status that collides with a result code above reads as the result code.
inline constexpr CodeText kDriverStatusTexts[] = {
    {1, "invalid handle"},
    {2, "device not found"},
    {3, "device not opened"},
    {4, "I/O error"},
    {5, "insufficient resources"},
    {6, "invalid parameter"},
    {7, "invalid baud rate"},
    {8, "device not opened for erase"},
    {10, "failed to write device"},
};

// Codes of the controller's error replies, as the simulated controller sends
// them (simulator/include/zds4_sim/error_codes.h checks that each has its text); a real
// controller may send others.
inline constexpr CodeText kControllerErrorTexts[] = {
    {0x01, "malformed frame"},
    {0x02, "BCC mismatch"},
    {0x03, "unknown command"},
    {0x04, "command not for this target"},
    {0x05, "malformed data field"},
    {0x06, "value outside its limits"},
    {0x07, "beyond the points stored"},
};

// The text of a code in one of the tables above, or nullptr.
template <std::size_t N> constexpr const char *textOf(const CodeText (&table)[N], uint32_t code) {
    for (const CodeText &row : table)
        if (row.code == code)
            return row.text;
    return nullptr;
}

} // namespace zds4::protocol
