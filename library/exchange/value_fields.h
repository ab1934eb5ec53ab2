// The value fields of request and reply frames, written and read without the
// C library's locale-dependent conversions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zds4::exchange {

constexpr size_t kIntegerFieldLength = 5; // five digits, leading zeros
constexpr size_t kRealFieldLength = 11;   // sign, three digits, '.', six digits
constexpr size_t kLongFieldLength = 11;   // sign, ten digits

// value must be at most 99999.
void encodeInteger(uint32_t value, char out[kIntegerFieldLength]);
// The five characters must be digits.
uint32_t decodeInteger(const char *field);

// Rounds the magnitude to the millionth, halves up, carrying into the integer
// digits; threeDecimals then zeroes the last three fraction digits without
// rounding again. False when the magnitude does not fit three integer digits.
bool encodeReal(double value, bool threeDecimals, char out[kRealFieldLength]);
// The field must pass the fixed-point check; '.' is the decimal point in every locale.
double decodeReal(const char *field);

void encodeLong(int32_t value, char out[kLongFieldLength]);
// The field must pass the signed 10-digit check; values beyond the 32-bit
// range become the nearest 32-bit value.
int32_t decodeLong(const char *field);

} // namespace zds4::exchange
