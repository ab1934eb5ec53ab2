// What each result code, driver status and controller error code means, in
// words, for the tools and bindings that report a failure to a person.
#pragma once

#include <cstdint>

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
    {18, "other driver error"},
};

// Codes of the controller's error replies, as the simulated controller sends them.
inline constexpr CodeText kControllerErrorTexts[] = {
    {0x01, "malformed frame"},
    {0x02, "BCC mismatch"},
    {0x03, "unknown mnemonic"},
    {0x04, "wrong target"},
    {0x05, "malformed data field"},
    {0x06, "value outside its limits"},
    {0x07, "range beyond the stored points"},
};

} // namespace zds4::protocol
