#include "exchange/value_fields.h"

#include <cmath>

namespace zds4::exchange {
namespace {

// Writes value as exactly width decimal digits, leading zeros included.
void putDigits(uint64_t value, char *out, size_t width) {
    for (size_t i = width; i-- > 0;) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

uint64_t getDigits(const char *field, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value * 10 + static_cast<uint64_t>(field[i] - '0');
    return value;
}

constexpr uint64_t kMillion = 1000000;

} // namespace

void encodeInteger(uint32_t value, char out[kIntegerFieldLength]) { putDigits(value, out, kIntegerFieldLength); }

uint32_t decodeInteger(const char *field) { return static_cast<uint32_t>(getDigits(field, kIntegerFieldLength)); }

bool encodeReal(double value, bool threeDecimals, char out[kRealFieldLength]) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1000.0)) // NaN included
        return false;
    uint64_t micros = static_cast<uint64_t>(magnitude * 1e6 + 0.5);
    if (micros >= 1000 * kMillion) // rounded up to a fourth integer digit
        return false;
    if (threeDecimals)
        micros -= micros % 1000;
    out[0] = value < 0 ? '-' : '+';
    putDigits(micros / kMillion, out + 1, 3);
    out[4] = '.';
    putDigits(micros % kMillion, out + 5, 6);
    return true;
}

double decodeReal(const char *field) {
    // Both operands are exact, so the quotient is the double nearest to the decimal text.
    const uint64_t micros = getDigits(field + 1, 3) * kMillion + getDigits(field + 5, 6);
    const double magnitude = static_cast<double>(micros) / 1e6;
    return field[0] == '-' ? -magnitude : magnitude;
}

void encodeLong(int32_t value, char out[kLongFieldLength]) {
    out[0] = value < 0 ? '-' : '+';
    const int64_t wide = value;
    putDigits(static_cast<uint64_t>(wide < 0 ? -wide : wide), out + 1, 10);
}

int32_t decodeLong(const char *field) {
    const int64_t magnitude = static_cast<int64_t>(getDigits(field + 1, 10));
    const int64_t value = field[0] == '-' ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace zds4::exchange
