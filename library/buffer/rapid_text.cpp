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

// Four digits at a time for the last four decimals of every running sum: one
// load in place of two divisions and two loads.
constexpr auto kQuads = [] {
    std::array<char, 40000> quads{};
    for (int i = 0; i < 10000; ++i)
        for (int place = 3, rest = i; place >= 0; --place, rest /= 10)
            quads[4 * i + place] = static_cast<char>('0' + rest % 10);
    return quads;
}();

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

// Any double, two digits at a time; the running sums take it only where the
// double has drifted from the exact sum.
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

namespace {

// The first value with its fourth integer digit; its value in millionths.
uint64_t writeFirstValue(const char *in, char *out) {
    out[0] = in[0];
    out[1] = '0';
    std::memcpy(out + 2, in + 1, kMeasurementTextLength - 1);
    uint64_t millionths = 0;
    for (int i = 2; i < 12; ++i)
        if (i != 5)
            millionths = millionths * 10 + static_cast<uint64_t>(out[i] - '0');
    return millionths;
}

// One difference field from p, whose form has been checked: its sign, its
// digits read as millionths; p is left at the next field.
struct Difference {
    bool negative;
    uint64_t millionths;
};

inline Difference readDifference(const char *&p, const char *stop) {
    // A field has a digit; past the data (p above stop) the loop ends at once.
    const bool negative = *p == '-';
    uint64_t millionths = static_cast<uint64_t>(p[1] - '0');
    p += 2;
    while (p < stop && isDigit(*p))
        millionths = millionths * 10 + static_cast<uint64_t>(*p++ - '0');
    return {negative, millionths};
}

[[gnu::noinline, gnu::cold]] void formatDrifted(double x, char *out) { formatValue(x, out); }

// The running sums, written as formatValue writes them, at a few nanoseconds
// a point. Beside the double sum the exact sum is kept in millionths: where
// the double lies within a quarter millionth of it, that integer is the
// double's rounding to six decimals. The text is then the sign, the eight
// characters that the millionths above the last four give (kept from the
// point before while they stay the same), and those last four digits.
// Elsewhere formatValue formats the double itself.
class SumWriter {
public:
    SumWriter(double sum, uint64_t millionths, bool negative)
        : sum_(sum), exact_(negative ? 0 - millionths : millionths) {}

    void add(Difference d, char *out) {
        // Without branches on the sign, which real data changes at random:
        // the product with -1 is exact, and the integer is negated in two's
        // complement (modulo 2^64, read as signed).
        static constexpr double kSigned[2] = {1.0, -1.0};
        const double difference = static_cast<double>(d.millionths) / 1e6; // exact over exact
        sum_ += difference * kSigned[d.negative];
        const uint64_t negate = 0 - static_cast<uint64_t>(d.negative);
        exact_ += (d.millionths ^ negate) - negate;
        const auto exact = static_cast<int64_t>(exact_);
        // |sum| < 2^30 keeps sum x 1e6 below 2^50, so the product is within
        // 1/16 of the exact one, and a gap below 1/4 (exact there, the integer
        // then being below 2^51) leaves the exact product within 5/16 of the
        // integer: its nearest, with no tie to break.
        const double gap = sum_ * 1e6 - static_cast<double>(exact);
        if (!(std::fabs(gap) < 0.25 && std::fabs(sum_) < 0x1p30)) {
            formatDrifted(sum_, out);
            return;
        }
        const uint64_t magnitude = exact < 0 ? 0 - exact_ : exact_;
        const uint64_t above = magnitude / 10000;
        const auto below = static_cast<uint32_t>(magnitude - above * 10000);
        const uint64_t head = above << 1 | (std::signbit(sum_) ? 1 : 0);
        if (head != head_) {
            head_ = head;
            text_ = headText(std::signbit(sum_) ? '-' : '+', static_cast<uint32_t>(above % 1000000));
        }
        std::memcpy(out, text_.data(), 8);
        std::memcpy(out + 8, kQuads.data() + 4 * below, 4);
    }

private:
    static constexpr uint64_t kNoHead = ~uint64_t{0}; // no head has every bit set

    // Sign, four integer digits, the point and the first two decimals, from
    // the millionths above the last four (below 10^6).
    static std::array<char, 8> headText(char sign, uint32_t above) {
        std::array<char, 8> text{};
        const uint32_t whole = above / 100;
        text[0] = sign;
        writePair(text.data() + 1, whole / 100);
        writePair(text.data() + 3, whole % 100);
        text[5] = '.';
        writePair(text.data() + 6, above % 100);
        return text;
    }

    double sum_;
    uint64_t exact_;
    uint64_t head_ = kNoHead;
    std::array<char, 8> text_{};
};

// The form check runs over the whole reply, eight characters at a time: each
// byte of a word is classed with carry-free arithmetic, its high bit set where
// the class holds.
constexpr uint64_t kOnes = 0x0101010101010101u, kHighBits = kOnes * 0x80, kLowBits = kOnes * 0x7F;

uint64_t load8(const char *p, std::size_t count) {
    uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i)
        word |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return word;
}

uint64_t zeroBytes(uint64_t word) { return ~(((word & kLowBits) + kLowBits) | word) & kHighBits; }

uint64_t digitBytes(uint64_t word) {
    const uint64_t offset = word ^ (kOnes * '0'); // the digits become 0 to 9
    return (kOnes * 0x89 - (offset & kLowBits)) & ~offset & kHighBits;
}

uint64_t signBytes(uint64_t word) { return zeroBytes(word ^ (kOnes * '+')) | zeroBytes(word ^ (kOnes * '-')); }

// The data is n - 1 fields of a sign and 1 to 10 digits exactly when it holds
// only signs and digits, starts with a sign, has no sign after a sign nor at
// its end, no run of 11 digits, and n - 1 signs.
class FormCheck {
public:
    void add(uint64_t word, uint64_t valid) {
        const uint64_t digits = digitBytes(word) & valid, signs = signBytes(word) & valid;
        bad_ |= (digits | signs) ^ valid;
        bad_ |= signs & (signs >> 8 | lastSign_);
        lastSign_ = signs >> 56; // 0x80 when the last byte is a sign
        const uint64_t others = ~digits & kHighBits;
        bad_ |= run_ + static_cast<uint32_t>(std::countr_zero(others)) / 8 > kMaxDifferenceDigits;
        run_ = others ? static_cast<uint32_t>(std::countl_zero(others)) / 8 : run_ + 8;
        signs_ += ((signs >> 7) * kOnes) >> 56;
    }
    bool holds(uint64_t fields) const { return !bad_ && signs_ == fields; }

private:
    uint64_t bad_ = 0, lastSign_ = 0, signs_ = 0;
    uint32_t run_ = 0;
};

} // namespace

bool isRapidData(const char *in, std::size_t length, uint32_t n) {
    if (length < kMeasurementTextLength + 3 || !frame::isFixedPoint(in))
        return false;
    const char *p = in + kMeasurementTextLength;
    const char *const stop = in + length - 3; // the BCC field and CR are not data
    if (p != stop && (!isSign(*p) || !isDigit(stop[-1])))
        return false;
    FormCheck check;
    for (; stop - p >= 8; p += 8)
        check.add(load8(p, 8), kHighBits);
    if (const auto rest = static_cast<std::size_t>(stop - p))
        check.add(load8(p, rest), kHighBits & ((uint64_t{1} << (8 * rest)) - 1));
    return check.holds(uint64_t{n} - 1);
}

void writeRapidTexts(const char *in, std::size_t length, uint32_t n, char *out, bool absolute) {
    if (n == 0)
        return;
    const uint64_t first = writeFirstValue(in, out);
    const char *p = in + kMeasurementTextLength;
    const char *const stop = in + length - 3;
    if (!absolute) {
        for (uint32_t k = 1; k < n && p < stop; ++k) {
            const char sign = *p;
            const char *const digits = ++p;
            while (p < stop && isDigit(*p) && static_cast<std::size_t>(p - digits) < kMaxDifferenceDigits)
                ++p;
            writeDifference(out + k * kText, sign, digits, static_cast<std::size_t>(p - digits));
        }
        return;
    }
    // The sum starts from the first text as it reads back.
    SumWriter sums(rapidTextValue(out), first, out[0] == '-');
    for (uint32_t k = 1; k < n && p < stop; ++k)
        sums.add(readDifference(p, stop), out + k * kText);
}

} // namespace zds4::buffer
