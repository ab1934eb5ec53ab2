/*
 * Turns text into numbers and numbers into text, with no state between calls. Integers and reals
 * are parsed by wholeText, which takes all of the input or gives nothing, after withoutPlus where
 * a '+' is allowed. Decimals are gathered digit by digit into an int64_t of millionths, so no
 * binary rounding enters; fixedTextMillionths checks only the shape and leaves the digits to
 * parseMillionths. On the way out, formatReal rounds to millionths and hands over to
 * formatMillionths unless the value is too large.
 */
#include "values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "zds4_facts/point_widths.h"

namespace zds4::cli {

namespace {

// The whole text as a T, or nothing. from_chars takes no '+', and neither locale nor blanks.
template <typename T>
std::optional<T> wholeText(std::string_view text) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that does not fit and still reports success: "12x"
    // gives 12 with end at the 'x'. Comparing end with the end of the text refuses that; a value
    // out of range shows in ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// A leading '+' is as good as none; a sign after it is not.
std::string_view withoutPlus(std::string_view text) {
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        // Without this, "+-5" would lose its '+' and pass as -5. The empty view returned makes
        // wholeText fail.
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            return {};
    }
    return text;
}

} // namespace

std::optional<uint32_t> parseUnsigned(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        return std::nullopt;
    return wholeText<uint32_t>(text);
}

std::optional<int32_t> parseSigned(std::string_view text) { return wholeText<int32_t>(withoutPlus(text)); }

std::optional<double> parseReal(std::string_view text) {
    const auto v = wholeText<double>(withoutPlus(text));
    // from_chars also reads "inf" and "nan", which must not get through.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<int64_t> parseMillionths(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // At least one digit is needed on either side, so "5." and ".5" pass but "." and "-" do not.
    // Nine whole digits and six decimals make at most 999999999999999, far inside an int64_t, so
    // the loops below cannot overflow.
    if ((whole.empty() && fraction.empty()) || whole.size() > 9 || fraction.size() > 6 ||
        (point != std::string_view::npos && fraction.empty() && whole.empty()))
        return std::nullopt;
    int64_t v = 0;
    for (char c : whole) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    // Always six rounds, with '0' for decimals not given: "-0.25" reads 2, 5, 0, 0, 0, 0 and makes
    // 250000, negated at the end. A second '.' is in the fraction and fails the digit test.
    for (size_t i = 0; i < 6; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

std::optional<int64_t> fixedTextMillionths(std::string_view text) {
    if (text.size() < 9 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    // Seven characters from the point on are the point and six decimals, and a point at index 2 or
    // later leaves a digit after the sign. The shortest text is thus nine long: "+1.234567" gives
    // 1234567.
    const size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point != 7 || point < 2)
        return std::nullopt;
    return parseMillionths(text);
}

std::string formatMillionths(int64_t millionths) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart and -millionths
    // would overflow.
    const uint64_t magnitude = millionths < 0 ? 0 - static_cast<uint64_t>(millionths) : static_cast<uint64_t>(millionths);
    char text[32];
    // The sign is written on its own: -250 has 0 whole units, which would otherwise lose the
    // minus.
    std::snprintf(text, sizeof text, "%s%llu.%06llu", millionths < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 1000000), static_cast<unsigned long long>(magnitude % 1000000));
    return text;
}

std::string formatReal(double value) {
    // Whole millionths hold a value up to 9.2e12; beyond (and inf, NaN), the shortest text that
    // reads back, in the form Python's binding writes too.
    if (!(std::fabs(value) < 1e12)) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
        return std::string(text, end);
    }
    // Below 1e12 the product stays near 1e18 at most, which a 64-bit integer holds.
    return formatMillionths(std::llround(value * 1e6));
}

std::optional<std::string> measurementText(int64_t millionths) {
    // The limit keeps the whole part to three digits, so the text has a fixed width: sign, three
    // digits, point, six digits. Zero gets a '+'.
    if (millionths < -999999999 || millionths > 999999999)
        return std::nullopt;
    const int64_t magnitude = millionths < 0 ? -millionths : millionths;
    char text[16];
    std::snprintf(text, sizeof text, "%c%03lld.%06lld", millionths < 0 ? '-' : '+',
                  static_cast<long long>(magnitude / 1000000), static_cast<long long>(magnitude % 1000000));
    // The length is taken from the constant, not from the terminator, so it must match the format
    // above.
    return std::string(text, facts::kMeasurementTextBytes);
}

} // namespace zds4::cli
