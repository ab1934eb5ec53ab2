#include "console_core/field_conversions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Blanks, optional minus, digits; 0 when there is no digit or the value leaves [low, high].
template <typename Int>
Int ReadSigned(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size() && IsBlank(bytes[i])) {
        ++i;
    }
    const bool negative = i < bytes.size() && bytes[i] == '-';
    if (negative) {
        ++i;
    }
    // Accumulated as a negative number, whose range is the wider one.
    constexpr Int low = std::numeric_limits<Int>::min();
    Int value = 0;
    bool digits = false;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        const int digit = bytes[i] - '0';
        if (value < (low + digit) / 10) {
            return 0;
        }
        value = static_cast<Int>(value * 10 - digit);
        digits = true;
    }
    if (!digits) {
        return 0;
    }
    if (negative) {
        return value;
    }
    return value == low ? 0 : static_cast<Int>(-value);
}

}  // namespace

int32_t ReadDialogInt(std::string_view text) { return ReadSigned<int32_t>(text); }

bool ReadBccFlag(std::string_view text) { return (static_cast<uint32_t>(ReadDialogInt(text)) & 0xFFu) != 0; }

namespace {

// Whether a number out of the range of double is too small rather than too
// large: its first significant digit, moved by its exponent, lies right of
// the point ("0.000...1" has no exponent and still underflows).
bool Underflows(std::string_view number, bool hex) {
    const size_t e = number.find_first_of(hex ? "pP" : "eE");
    const std::string_view mantissa = number.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) {
        return true;
    }
    // Place of the first significant digit: 0 for units, -1 for the first fractional digit.
    long long place = first < point ? static_cast<long long>(point - first) - 1
                                    : -static_cast<long long>(first - point);
    if (hex) {
        place *= 4;  // the exponent of a hexadecimal number counts bits
    }
    long long exponent = 0;
    if (e != std::string_view::npos) {
        size_t i = e + 1;
        const bool negative = i < number.size() && number[i] == '-';
        i += i < number.size() && (number[i] == '-' || number[i] == '+') ? 1 : 0;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9' && exponent < 100000000; ++i) {
            exponent = exponent * 10 + (number[i] - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    return place + exponent < 0;
}

}  // namespace

double ReadReal(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsBlank(*p)) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const double zero = negative ? -0.0 : 0.0;
    // from_chars would take a second sign, which strtod does not.
    if (p < end && (*p == '+' || *p == '-')) {
        return 0.0;
    }
    // strtod reads hexadecimal after "0x"; from_chars wants it without the prefix.
    // "0x" with no hexadecimal digit after it is the number 0 and an "x".
    const bool hex = end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                     (std::isxdigit(static_cast<unsigned char>(p[2])) || p[2] == '.');
    const char* digits = hex ? p + 2 : p;
    double value = 0.0;
    const auto [stop, error] =
        std::from_chars(digits, end, value, hex ? std::chars_format::hex : std::chars_format::general);
    if (error == std::errc::invalid_argument) {
        return hex ? zero : 0.0;
    }
    if (error == std::errc::result_out_of_range) {
        // As strtod: too small gives 0, too large HUGE_VAL.
        value = Underflows(std::string_view(digits, static_cast<size_t>(stop - digits)), hex) ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

intptr_t ReadHandleValue(std::string_view text) { return ReadSigned<intptr_t>(text); }

std::string HandleText(intptr_t handle) { return std::to_string(static_cast<long long>(handle)); }
