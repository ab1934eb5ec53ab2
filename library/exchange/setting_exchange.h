// The exchange procedure of the integer, real and long engines. A Format
// supplies the engine's table row type, value field and trace spellings;
// the steps themselves are written once, here.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/exchange_procedure.h"
#include "exchange/session.h"
#include "link/driver.h"
#include "link/reply_reader.h"
#include "link/results.h"
#include "link/trace.h"
#include "protocol/frame_codec.h"

namespace zds4::exchange {

// Format requirements:
//   using Row, Value;  static constexpr size_t kFieldLength;  static constexpr Dialect kDialect;
//   static bool inLimits(Value, const Row &);
//   static bool encode(Value, const Row &, char *field);      // write data field
//   static bool isWellFormed(const char *field);               // read value field
//   static Value decode(const char *field);
//   static void traceInvalidParameter(), traceRefused(Value), traceWritten();
template <class Format>
uint32_t settingExchange(const typename Format::Row &row, driver::FT_HANDLE handle, char target, uint32_t ioSelector,
                         typename Format::Value *value, bool bcc) {
    const Session session(handle);
    if (ioSelector > 1) {
        Format::traceInvalidParameter();
        return result::kInvalidParameter;
    }
    const bool write = ioSelector == 1;
    const char *mnemonic = write ? row.write : row.read;
    // A null variable is refused like any other invalid argument rather than
    // written through after the exchange.
    if (mnemonic == nullptr || value == nullptr) {
        Format::traceInvalidParameter();
        return result::kInvalidParameter;
    }

    char field[Format::kFieldLength];
    std::string_view data;
    if (write) {
        const typename Format::Value toSend = *value;
        if (!Format::inLimits(toSend, row) || !Format::encode(toSend, row, field)) {
            Format::traceRefused(toSend);
            return result::kInvalidParameter;
        }
        data = std::string_view(field, Format::kFieldLength);
    }

    ReplyBuffer reply;
    const uint32_t replyData = write ? 0 : static_cast<uint32_t>(Format::kFieldLength);
    if (const uint32_t r = transact(session, mnemonic, target, data, bcc, replyData, Format::kDialect, reply); r != 0)
        return r;
    if (write) {
        Format::traceWritten();
        return result::kOk;
    }

    const char *received = reply.text() + frame::kReplyDataOffset;
    if (!Format::isWellFormed(received))
        return invalidOperation();
    // Stored before the range check: the caller sees what the controller reported.
    *value = Format::decode(received);
    if (!Format::inLimits(*value, row))
        return invalidOperation();
    ZDS4_TRACE_TAGGED("*** %s() *** <Normal Complete> Get Data=%.*s\n", static_cast<int>(Format::kFieldLength),
                      received);
    return result::kOk;
}

} // namespace zds4::exchange
