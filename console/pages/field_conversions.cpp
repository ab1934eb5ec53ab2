/*
 * Converts the text of dialog fields to integers, flags, reals and handle values, and a handle
 * back to text. Reading is lenient: leading blanks are skipped, characters after the number are
 * ignored, and text without a number gives 0. The integer readers share ReadSigned and differ in
 * width.
 */
#include "pages/field_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Blanks, optional minus, digits; 0 when there is no digit or the value leaves [low, high].
template <typename Int>
Int ReadSigned(const QString& text) {
    const std::string bytes = text.toStdString();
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
        // Tests before multiplying, so the step below cannot overflow. For 32 bits, -214748364
        // followed by digit 8 passes and gives -2147483648; with digit 9 the limit is -214748363,
        // so the result is 0.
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
    // The lowest value has no positive counterpart: "2147483648" gives 0 as an int32_t, while
    // "-2147483648" is kept.
    return value == low ? 0 : static_cast<Int>(-value);
}

}  // namespace

int32_t ReadDialogInt(const QString& text) { return ReadSigned<int32_t>(text); }

// Only the low byte counts: 256 reads as false, 257 and -1 as true.
bool ReadBccFlag(const QString& text) { return (static_cast<uint32_t>(ReadDialogInt(text)) & 0xFFu) != 0; }

double ReadReal(const QString& text) {
    const std::string bytes = text.toStdString();
    const char* p = bytes.c_str();
    const char* end = p + bytes.size();
    while (p < end && IsBlank(*p)) {
        ++p;
    }
    bool negative = false;
    // from_chars accepts no leading plus, so the sign is taken off here and applied at the end.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
    if (error == std::errc::invalid_argument) {
        return 0.0;
    }
    if (error == std::errc::result_out_of_range) {
        // As strtod: an exponent too small gives 0, anything else too large gives HUGE_VAL.
        const std::string_view number(p, static_cast<size_t>(stop - p));
        // On a range error from_chars leaves value untouched, so the text decides: "1e-400" gives
        // 0 and "1e400" gives HUGE_VAL.
        const size_t e = number.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

intptr_t ReadHandleValue(const QString& text) { return ReadSigned<intptr_t>(text); }

// Signed decimal, which ReadHandleValue reads back to the same value.
QString HandleText(intptr_t handle) { return QString::number(static_cast<qlonglong>(handle)); }
