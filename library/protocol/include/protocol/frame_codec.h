// Request frames, block check characters, reply classes and the value-field checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zds4::frame {

// The value of one hexadecimal digit, either case; -1 for any other character.
int hexValue(uint8_t c);
// A byte as two upper-case hexadecimal digits.
void hexDigits(uint8_t byte, char out[2]);

constexpr char kCR = '\r';

// Frame layout. A request is "%EE#", mnemonic, target character, data, trailer;
// a reply is "%EE$" (normal) or "%EE!" (error), mnemonic, data, trailer. The
// trailer is the BCC field (two hexadecimal digits, or "**" without BCC) and CR.
constexpr size_t kHeaderSize = 4; // "%EE" and the frame-type character
constexpr size_t kMnemonicOffset = 4;
constexpr size_t kMnemonicLength = 3;
constexpr size_t kTargetOffset = 7;
constexpr size_t kRequestDataOffset = 8;
constexpr size_t kReplyDataOffset = 7;
constexpr size_t kTrailerSize = 3;
constexpr size_t kRequestOverhead = kRequestDataOffset + kTrailerSize;
constexpr size_t kReplyOverhead = kReplyDataOffset + kTrailerSize;

// Size of a normal reply that carries dataLength characters of data.
constexpr uint32_t replySize(uint32_t dataLength) { return dataLength + static_cast<uint32_t>(kReplyOverhead); }

// A request frame with a NUL kept after its CR so that it can be traced as text.
struct Request {
    static constexpr size_t kMaxData = 64;
    char bytes[kRequestOverhead + kMaxData + 1];
    uint32_t size = 0; // bytes to send, CR included, NUL excluded
};

// Composes "%EE#" + mnemonic + target + data + BCC field + CR. Data longer
// than Request::kMaxData gives size 0.
void compose(Request &out, std::string_view mnemonic, char target, std::string_view data, bool bcc);

// Writes the trailer after the size bytes of a frame: their BCC field (or
// "**") and CR. Returns the frame size, trailer included. Nothing follows it.
size_t writeTrailer(char *frame, size_t size, bool bcc);

// Exclusive OR of the bytes as two upper-case hexadecimal digits.
void bccOf(const uint8_t *bytes, size_t size, char out[2]);

// The BCC field after m data characters of a reply of at least replySize(m) bytes.
bool verifyBcc(const uint8_t *reply, uint32_t dataLength, bool bcc);

// A whole normal reply of m data characters: exactly replySize(m) bytes, its
// BCC field matching and its last byte CR. The readers that count bytes stop
// at a length, not at a CR, so the terminator must be checked, not assumed.
bool isCompleteReply(const uint8_t *reply, size_t size, uint32_t dataLength, bool bcc);

enum class ReplyClass { Normal, Error, Invalid };
ReplyClass classify(const uint8_t *reply, size_t size);

// Controller error code of an error reply: 0..255, or -1 when the two
// characters after its header are not hexadecimal digits.
int32_t parseErrorCode(const uint8_t *reply, size_t size);

bool isDigitField(const char *field, size_t length);
bool isSigned10(const char *field);  // sign and ten digits
bool isFixedPoint(const char *field); // sign, 3 digits, '.', 6 digits

} // namespace zds4::frame
