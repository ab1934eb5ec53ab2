// The codes the simulated controller sends in an error reply ("%EE!" + two
// hexadecimal digits). This is the one table of them; tests and documents
// refer to these names.
#pragma once

#include <cstdint>

#include "protocol/status_texts.h"

namespace zds4::sim {

enum class ErrorCode : uint8_t {
    // The frame itself: header not "%EE#", shorter than 11 bytes, no CR where
    // one belongs, or a BCC field that is neither "**" nor two upper-case
    // hexadecimal digits.
    MalformedFrame = 0x01,
    // The BCC field does not match the exclusive OR of the bytes before it.
    BccMismatch = 0x02,
    // No command of the controller has this mnemonic (lower-case letters and
    // other characters included).
    UnknownCommand = 0x03,
    // The command exists but not for this target character.
    WrongTarget = 0x04,
    // The data field has the wrong length or characters for the command.
    MalformedData = 0x05,
    // A value outside the setting's limits, or a point range outside the
    // command's lowest and highest point or with its top above its end.
    OutOfRange = 0x06,
    // A buffered-data range that reaches beyond the points stored so far.
    BeyondStoredPoints = 0x07,
};

// Every code has its words in the one table the tools and bindings report from.
inline constexpr bool everyCodeHasItsText = [] {
    for (ErrorCode code : {ErrorCode::MalformedFrame, ErrorCode::BccMismatch, ErrorCode::UnknownCommand,
                           ErrorCode::WrongTarget, ErrorCode::MalformedData, ErrorCode::OutOfRange,
                           ErrorCode::BeyondStoredPoints})
        if (!protocol::textOf(protocol::kControllerErrorTexts, static_cast<uint32_t>(code)))
            return false;
    return true;
}();
static_assert(everyCodeHasItsText, "a controller error code without its text in protocol/status_texts.h");

} // namespace zds4::sim
