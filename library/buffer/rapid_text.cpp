#include "buffer/rapid_text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "protocol/buffer_tables.h"
#include "protocol/frame_codec.h"

namespace zds4::buffer {
namespace {

constexpr std::size_t kText = kRapidTextLength;
constexpr std::size_t kMaxDifferenceDigits = 10;

bool isSign(char c) { return c == '+' || c == '-'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Sign, the digits right-aligned in the ten digit places around the point.
void writeDifference(char *out, char sign, const char *digits, std::size_t count) {
    std::memcpy(out, "+0000.000000", kText);
    out[0] = sign;
    char *place = out + kText - 1;
    for (const char *digit = digits + count; digit != digits; --place) {
        if (place == out + 5)
            --place; // the point
        *place = *--digit;
    }
}

constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void writePair(char *out, uint32_t value) { std::memcpy(out, kPairs.data() + 2 * value, 2); }

// |x| in millionths from its exact binary value, rounded to nearest with ties
// to even, as printf rounds; for |x| below 2^40. Worked in 64-bit halves so
// that every compiler, 32-bit ones included, takes the same road.
[[gnu::noinline, gnu::cold]] uint64_t exactMillionths(double magnitude) {
    // magnitude = mantissa / 2^shift, taken from the bits (subnormals included).
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fraction : fraction | uint64_t{1} << 52;
    const int shift = biased == 0 ? 1074 : 1075 - biased; // at least 13 below 2^40
    if (shift >= 120)                                     // far below half a millionth
        return 0;
    // mantissa x 10^6, below 2^73, as hi:lo.
    const uint64_t low = (mantissa & 0xFFFFFFFFu) * 1000000u, high = (mantissa >> 32) * 1000000u;
    const uint64_t lo = low + (high << 32);
    const uint64_t hi = (high >> 32) + (lo < low ? 1 : 0);
    // whole = hi:lo >> shift; the rest is compared with half of 2^shift.
    uint64_t whole = 0;
    int restAgainstHalf = 0;
    if (shift < 64) {
        whole = lo >> shift | hi << (64 - shift);
        const uint64_t rest = lo & ((uint64_t{1} << shift) - 1), half = uint64_t{1} << (shift - 1);
        restAgainstHalf = rest < half ? -1 : rest > half ? 1 : 0;
    } else if (shift == 64) {
        whole = hi;
        const uint64_t half = uint64_t{1} << 63;
        restAgainstHalf = lo < half ? -1 : lo > half ? 1 : 0;
    } else {
        const int s = shift - 64;
        whole = hi >> s;
        const uint64_t restHigh = hi & ((uint64_t{1} << s) - 1), halfHigh = uint64_t{1} << (s - 1);
        restAgainstHalf = restHigh < halfHigh ? -1 : restHigh > halfHigh ? 1 : lo != 0 ? 1 : 0;
    }
    if (restAgainstHalf > 0 || (restAgainstHalf == 0 && (whole & 1)))
        ++whole;
    return whole;
}

// |x| in millionths, rounded as printf rounds; false for values this does not
// cover (printf itself then formats them).
bool millionthsOf(double magnitude, uint64_t &out) {
    if (!(magnitude < 0x1p40))
        return false;
    // Below 2^30 the product is within 1/16 of the exact one, so only values
    // near a tie need the exact computation.
    const double scaled = magnitude * 1e6;
    if (magnitude < 0x1p30) {
        // Signed conversions: one instruction each, where unsigned ones branch.
        const auto whole = static_cast<int64_t>(scaled);
        const double rest = scaled - static_cast<double>(whole);
        if (rest < 0.4375 || rest > 0.5625) {
            out = static_cast<uint64_t>(whole) + (rest > 0.5 ? 1 : 0);
            return true;
        }
    }
    out = exactMillionths(magnitude);
    return true;
}

} // namespace

double rapidTextValue(const char *text) {
    uint64_t millionths = 0;
    for (int i = 1; i < 12; ++i)
        if (i != 5)
            millionths = millionths * 10 + static_cast<uint64_t>(text[i] - '0');
    // Both operands are exact, so the quotient is the correctly rounded value of
    // the decimal text, which is what strtod gives.
    const double value = static_cast<double>(millionths) / 1e6;
    return text[0] == '-' ? -value : value;
}

namespace {

// Values too large for millionthsOf: printf itself formats them.
[[gnu::noinline, gnu::cold]] void formatWideValue(double x, char *out) {
    char wide[400];
    const int size = std::snprintf(wide, sizeof wide, "%+012.6lf", x);
    const char *point = size > 0 ? std::strchr(wide, '.') : nullptr;
    if (!point || point - wide < 5) { // not a number
        std::memcpy(out, "+0000.000000", kText);
        return;
    }
    out[0] = wide[0];
    std::memcpy(out + 1, point - 4, 11);
}

// Runs once per point of a full-range read: kept small enough to be inlined
// into the parser's loop, two digits at a time.
inline void formatValue(double x, char *out) {
    uint64_t millionths = 0;
    if (!millionthsOf(std::fabs(x), millionths)) {
        formatWideValue(x, out);
        return;
    }
    out[0] = std::signbit(x) ? '-' : '+';
    const auto whole = static_cast<uint32_t>(millionths / 1000000 % 10000);
    const auto part = static_cast<uint32_t>(millionths % 1000000);
    writePair(out + 1, whole / 100);
    writePair(out + 3, whole % 100);
    out[5] = '.';
    writePair(out + 6, part / 10000);
    writePair(out + 8, part / 100 % 100);
    writePair(out + 10, part % 100);
}

} // namespace

void formatRapidValue(double x, char *out) { formatValue(x, out); }

bool parseRapidData(const char *in, std::size_t length, uint32_t n, char *out, bool absolute) {
    if (length < kMeasurementTextLength + 3 || !frame::isFixedPoint(in))
        return false;
    double sum = 0.0;
    if (out) {
        out[0] = in[0];
        out[1] = '0';
        std::memcpy(out + 2, in + 1, kMeasurementTextLength - 1);
        // The running sum, as the value texts would give it when read back:
        // adding as the points are parsed spares a pass over the texts.
        if (absolute)
            sum = rapidTextValue(out);
    }
    const char *p = in + kMeasurementTextLength;
    const char *const stop = in + length - 3; // the BCC field and CR are not data
    uint32_t k = 1;
    while (k < n && p < stop) {
        const char sign = *p;
        if (!isSign(sign))
            return false;
        const char *const digits = ++p;
        uint64_t millionths = 0;
        while (p < stop && isDigit(*p)) {
            if (static_cast<std::size_t>(p - digits) == kMaxDifferenceDigits)
                return false;
            millionths = millionths * 10 + static_cast<uint64_t>(*p - '0');
            ++p;
        }
        const auto count = static_cast<std::size_t>(p - digits);
        if (count == 0)
            return false;
        if (out && absolute) {
            // The difference text's value: exact over exact, so correctly rounded.
            const double difference = static_cast<double>(millionths) / 1e6;
            sum += sign == '-' ? -difference : difference;
            formatValue(sum, out + k * kText);
        } else if (out) {
            writeDifference(out + k * kText, sign, digits, count);
        }
        ++k;
    }
    // Characters left over would be an n-th difference or stray characters.
    return p == stop && k == n;
}

} // namespace zds4::buffer
