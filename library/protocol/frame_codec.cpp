/*
 * Builds request frames and checks the replies to them. compose() lays out header, mnemonic,
 * target and data, then writeTrailer() closes the frame with the check characters from bccOf(), or
 * with "**" when checking is off, and a CR. For replies, classify() tells normal from error by the
 * fourth byte, isCompleteReply() tests length, CR and check field, and parseErrorCode() reads the
 * two digits after the header. No state is kept between calls.
 */
#include "protocol/frame_codec.h"

#include <cstring>

namespace zds4::frame {
namespace {
constexpr char kHex[] = "0123456789ABCDEF";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }

} // namespace

int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// 0x3A gives '3' and 'A'; no NUL is added.
void hexDigits(uint8_t byte, char out[2]) {
    out[0] = kHex[byte >> 4];
    out[1] = kHex[byte & 0x0F];
}

void bccOf(const uint8_t *bytes, size_t size, char out[2]) {
    // Starting from 0, an empty input gives "00".
    uint8_t x = 0;
    for (size_t i = 0; i < size; ++i)
        x ^= bytes[i];
    hexDigits(x, out);
}

// The buffer needs room for three more bytes after size. The check covers everything before its
// own field, header included; the new size is returned.
size_t writeTrailer(char *frame, size_t size, bool bcc) {
    if (bcc) {
        bccOf(reinterpret_cast<const uint8_t *>(frame), size, frame + size);
    } else {
        frame[size] = '*';
        frame[size + 1] = '*';
    }
    frame[size + 2] = kCR;
    return size + kTrailerSize;
}

void compose(Request &out, std::string_view mnemonic, char target, std::string_view data, bool bcc) {
    if (mnemonic.size() != kMnemonicLength || data.size() > Request::kMaxData) {
        // A refused request still holds an empty string, so tracing it as text works.
        out.size = 0;
        out.bytes[0] = '\0';
        return;
    }
    char *p = out.bytes;
    std::memcpy(p, "%EE#", kHeaderSize);
    std::memcpy(p + kMnemonicOffset, mnemonic.data(), kMnemonicLength);
    p[kTargetOffset] = target;
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!data.empty())
        std::memcpy(p + kRequestDataOffset, data.data(), data.size());
    const size_t size = writeTrailer(p, kRequestDataOffset + data.size(), bcc);
    p[size] = '\0';
    out.size = static_cast<uint32_t>(size);
}

bool verifyBcc(const uint8_t *reply, uint32_t dataLength, bool bcc) {
    const size_t fieldAt = kReplyDataOffset + dataLength;
    const uint8_t *field = reply + fieldAt;
    if (!bcc)
        return field[0] == '*' && field[1] == '*';
    char expected[2];
    bccOf(reply, fieldAt, expected);
    // Compared as characters, so a reply with lower-case check digits fails.
    return field[0] == static_cast<uint8_t>(expected[0]) && field[1] == static_cast<uint8_t>(expected[1]);
}

bool isCompleteReply(const uint8_t *reply, size_t size, uint32_t dataLength, bool bcc) {
    // The size test comes first: the later operands index the reply and rely on its full length.
    return size == replySize(dataLength) && reply[size - 1] == static_cast<uint8_t>(kCR) &&
           verifyBcc(reply, dataLength, bcc);
}

ReplyClass classify(const uint8_t *reply, size_t size) {
    if (size < kHeaderSize || std::memcmp(reply, "%EE", 3) != 0)
        return ReplyClass::Invalid;
    if (reply[3] == '$')
        return ReplyClass::Normal;
    if (reply[3] == '!')
        return ReplyClass::Error;
    return ReplyClass::Invalid;
}

int32_t parseErrorCode(const uint8_t *reply, size_t size) {
    if (size < kHeaderSize + 2)
        return -1;
    const int high = hexValue(reply[kHeaderSize]);
    const int low = hexValue(reply[kHeaderSize + 1]);
    if (high < 0 || low < 0)
        return -1;
    // "41" gives 4 * 16 + 1 = 65.
    return high * 16 + low;
}

bool isDigitField(const char *field, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (!isDigit(field[i]))
            return false;
    return true;
}

bool isSigned10(const char *field) { return isSign(field[0]) && isDigitField(field + 1, 10); }

bool isFixedPoint(const char *field) {
    // Eleven characters, such as "+123.456789": sign at 0, point at 4.
    return isSign(field[0]) && isDigitField(field + 1, 3) && field[4] == '.' && isDigitField(field + 5, 6);
}

} // namespace zds4::frame
