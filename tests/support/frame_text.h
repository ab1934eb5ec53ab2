// Request and reply texts for the exchange and wrapper tests.
#pragma once

#include <string>

#include "protocol/frame_codec.h"

namespace zds4::test {

// body + BCC field + CR, the BCC field being the BCC of body or "**".
inline std::string sealed(const std::string &body, bool bcc) {
    if (!bcc)
        return body + "**\r";
    char field[2];
    frame::bccOf(reinterpret_cast<const uint8_t *>(body.data()), body.size(), field);
    return body + field[0] + field[1] + '\r';
}

inline std::string request(const std::string &mnemonic, char target, const std::string &data, bool bcc) {
    return sealed("%EE#" + mnemonic + target + data, bcc);
}

// A normal reply; the three characters after the header are not examined.
inline std::string normalReply(const std::string &data, bool bcc, const std::string &echo = "XXX") {
    return sealed("%EE$" + echo + data, bcc);
}

} // namespace zds4::test
