// Raw request frames and reply pieces for the controller model's tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/frame_codec.h"
#include "zds4_sim/controller.h"

namespace zds4::sim::test {

inline std::string bccField(std::string_view bytes) {
    char field[2];
    frame::bccOf(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), field);
    return std::string(field, 2);
}

// "%EE#" + mnemonic + target + data + BCC field + CR, for data of any length.
inline std::string request(std::string_view mnemonic, char target, std::string_view data = {}, bool bcc = false) {
    std::string f = "%EE#";
    f += mnemonic;
    f += target;
    f += data;
    f += bcc ? bccField(f) : "**";
    f += '\r';
    return f;
}

// The normal reply the library expects for a request with the given BCC choice.
inline std::string normalReply(std::string_view mnemonic, std::string_view data, bool bcc = false) {
    std::string r = "%EE$";
    r += mnemonic;
    r += data;
    r += bcc ? bccField(r) : "**";
    r += '\r';
    return r;
}

inline std::string errorReply(ErrorCode code, bool bcc = false) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string r = "%EE!";
    r += kHex[static_cast<unsigned>(code) >> 4];
    r += kHex[static_cast<unsigned>(code) & 15];
    r += bcc ? bccField(r) : "**";
    r += '\r';
    return r;
}

// Data field of a normal reply without BCC field.
inline std::string dataOf(const std::string &reply) {
    return reply.size() >= 10 && reply.compare(0, 4, "%EE$") == 0 ? reply.substr(7, reply.size() - 10) : "";
}

// A clock that a test moves by hand.
struct ManualClock {
    uint64_t now = 1000000;
    MicroClock fn() {
        return [this] { return now; };
    }
};

} // namespace zds4::sim::test
