/*
 * Turns arbitrary bytes into plain ASCII, one byte at a time and without decoding UTF-8, as a
 * quoted JSON literal or as terminal text.
 */
#include "escaped_text.h"

#include <cstdio>

namespace zds4::cli {

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Bytes beyond ASCII too: a serial number is no UTF-8 text, and JSON must be.
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string printable(std::string_view s) {
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5c, so a literal "\x1b" in the input cannot be
        // mistaken for an escaped control byte.
        if (u < 0x20 || u > 0x7E || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(u));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace zds4::cli
