// Request frames, block check characters, reply classes and the value-field checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zds4::frame {

constexpr char kCR = '\r';
constexpr size_t kHeaderSize = 4;

// A request frame with a NUL kept after its CR so that it can be traced as text.
struct Request {
    static constexpr size_t kMaxData = 64;
    char bytes[kMaxData + 12];
    uint32_t size = 0; // bytes to send, CR included, NUL excluded
};

// Composes "%EE#" + mnemonic + target + data + BCC field + CR. Data longer
// than Request::kMaxData gives size 0.
void compose(Request &out, std::string_view mnemonic, char target, std::string_view data, bool bcc);

// Exclusive OR of the bytes as two upper-case hexadecimal digits.
void bccOf(const uint8_t *bytes, size_t size, char out[2]);

// The BCC field at offset 7 + m of a reply of at least 10 + m bytes.
bool verifyBcc(const uint8_t *reply, uint32_t dataLength, bool bcc);

enum class ReplyClass { Normal, Error, Invalid };
ReplyClass classify(const uint8_t *reply, size_t size);

// Controller error code of an error reply: 0..255, or -1 when offsets 4-5 are
// not two hexadecimal digits.
int32_t parseErrorCode(const uint8_t *reply, size_t size);

bool isDigitField(const char *field, size_t length);
bool isSigned10(const char *field);  // sign and ten digits
bool isFixedPoint(const char *field); // sign, 3 digits, '.', 6 digits

} // namespace zds4::frame
