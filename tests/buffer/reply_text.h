// Building controller replies for the buffered-data tests.
#pragma once

#include <string>

#include "protocol/frame_codec.h"

namespace zds4::test {

// body + its BCC (or "**") + CR.
inline std::string sealed(const std::string &body, bool bcc = true) {
    if (!bcc)
        return body + "**\r";
    char field[2];
    frame::bccOf(reinterpret_cast<const uint8_t *>(body.data()), body.size(), field);
    return body + std::string(field, 2) + "\r";
}

// A sealed reply whose CR was replaced by another byte.
inline std::string unterminated(std::string reply) {
    reply.back() = 'X';
    return reply;
}

// n measurement texts: +000.000001, +000.000002, ...
inline std::string measurementTexts(uint32_t n) {
    std::string texts;
    texts.reserve(n * 11);
    char text[16];
    for (uint32_t i = 1; i <= n; ++i) {
        std::snprintf(text, sizeof text, "+%03u.%06u", i / 1000000 % 1000, i % 1000000);
        texts += text;
    }
    return texts;
}

} // namespace zds4::test
