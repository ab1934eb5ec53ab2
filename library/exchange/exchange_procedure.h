// The part of an exchange that all four engines share: compose, send, read the
// reply and check its class, length and BCC field.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/session.h"
#include "link/reply_reader.h"

namespace zds4::exchange {

// The engines grew apart in their trace spellings; each keeps its own.
enum class Dialect {
    IntegerLong, // traces frames, "Contoroler Error"
    Real,        // traces frames, "Controler Error"
    DualOutput,  // traces no frames, "Controler Error"
};

// On 0, reply holds a NUL-terminated normal reply of exactly replyDataLength + 10
// bytes whose BCC field matched; otherwise the result code to return, with the
// trace already passed and, for an error reply, the controller error code set.
uint32_t transact(const Session &session, const char *mnemonic, char target, std::string_view data, bool bcc,
                  uint32_t replyDataLength, Dialect dialect, ReplyBuffer &reply);

} // namespace zds4::exchange
