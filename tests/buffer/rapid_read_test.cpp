// The rapid buffered-data read: splitting, adding up, and a failed read that
// leaves the caller's record as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ZDS4_DLL.h"
#include "buffer/rapid_text.h"
#include "reply_text.h"
#include "scripted_device.h"
#include "trace_capture.h"

namespace zds4::test {
namespace {

// Preset in DataSize before each read, so finding it afterwards shows that the call left the field
// alone.
constexpr uint32_t kUntouched = 4242;

// What the caller's record holds after a read. The data includes the guard character behind the
// last text.
struct Outcome {
    uint32_t result;
    std::string data;
    uint32_t dataSize;
};

// Reads points 1 to n over a fresh link that answers with the given reply. The reply has to be
// complete, with BCC field and CR, because it is passed on as it stands.
Outcome readRapid(const std::string &reply, uint32_t n, int32_t diffSel, bool bcc = true) {
    ScriptedLink link;
    link->recordReads(n < 1000);
    link->respond(reply);
    // Each point becomes a text of 12 characters without a terminator. The extra character is a
    // guard and must still be x after the call.
    std::string data(12 * n + 1, 'x');
    BufferDataRequest r{1, n, kUntouched, data.data()};
    const uint32_t result = ZDS4_GetBufferDataRapid(link.handle, 1, &r, &diffSel, bcc);
    return {result, data, r.DataSize};
}

TEST(RapidRead, SplitsAndAddsUpTheExamples) {
    struct Case {
        const char *what;
        std::string data;
        // 0 asks for running sums, while 1 and -7 both give the differences themselves.
        // Differences arrive as plain millionths: after +012.345678, the fields +1 and -250 give
        // 12.345679 and 12.345429 as sums, or +0000.000001 and -0000.000250 as differences.
        int32_t diffSel;
        std::string texts;
    } cases[] = {
        {"one point", "+012.345678", 0, "+0012.345678"},
        {"one point, differences", "+012.345678", 1, "+0012.345678"},
        {"differences as received", "+012.345678+1-250+1000000", 1,
         "+0012.345678+0000.000001-0000.000250+0001.000000"},
        {"absolute values", "+012.345678+1-250+1000000", 0, "+0012.345678+0012.345679+0012.345429+0013.345429"},
        {"any other DiffSel", "-000.000250+1234567890", -7, "-0000.000250+1234.567890"},
        {"running sum of 10000.5", "+999.500000+9001000000", 0, "+0999.500000+0000.500000"},
        {"below zero", "+000.000001-2", 0, "+0000.000001-0000.000001"},
    };
    for (const Case &c : cases) {
        // Taken from the expected texts, so a case cannot ask for a number of points that differs
        // from what it expects.
        const uint32_t n = static_cast<uint32_t>(c.texts.size() / 12);
        const Outcome o = readRapid(sealed("%EE$RLB" + c.data), n, c.diffSel);
        EXPECT_EQ(o.result, 0u) << c.what;
        EXPECT_EQ(o.data, c.texts + "x") << c.what;
        // DataSize counts the characters received between mnemonic and BCC, not those written. The
        // third case receives 11 + 2 + 4 + 8 = 25 and writes 48.
        EXPECT_EQ(o.dataSize, c.data.size()) << c.what;
    }
}

TEST(RapidRead, AFailedReadLeavesTheCallersRecordAsItWas) {
    struct Case {
        const char *what;
        std::string reply;
        uint32_t n;
        uint32_t result;
        int32_t controllerError;
    } cases[] = {
        {"11-digit field", sealed("%EE$RLB+012.345678+12345678901"), 2, 6, 0},
        {"sign after sign", sealed("%EE$RLB+012.345678+-5"), 3, 6, 0},
        {"sign alone at the end", sealed("%EE$RLB+012.345678+1-"), 3, 6, 0},
        {"too few fields", sealed("%EE$RLB+012.345678+1"), 3, 6, 0},
        {"too many fields", sealed("%EE$RLB+012.345678+1+2+3"), 3, 6, 0},
        {"stray character", sealed("%EE$RLB+012.345678+1+2x"), 3, 6, 0},
        {"first value malformed", sealed("%EE$RLB+12.3456789+1+2"), 3, 6, 0},
        {"first value without sign", sealed("%EE$RLB0012.345678+1+2"), 3, 6, 0},
        {"wrong BCC", "%EE$RLB+012.345678+1+200\r", 3, 6, 0},
        // As long as the longest reply, so the read stops there without a CR.
        {"no CR at the end", unterminated(sealed("%EE$RLB+012.345678")), 1, 6, 0},
        {"** against the flag", sealed("%EE$RLB+012.345678+1+2", false), 3, 6, 0},
        {"too short for a value", sealed("%EE$RLB"), 1, 6, 0},
        {"error reply", "%EE!1F**\r", 3, 4, 31},
        {"neither normal nor error", sealed("%EE%RLB+012.345678+1+2"), 3, 6, 0},
        {"never completes", "%EE$RLB+012.345678+1", 3, 6, 0},
        // Longer than any valid reply: cut at 11 x n + 10, its last three
        // characters taken as BCC field and CR.
        {"too long", sealed("%EE$RLB+012.345678+1"), 1, 6, 0},
    };
    for (const Case &c : cases) {
        const Outcome o = readRapid(c.reply, c.n, 0);
        EXPECT_EQ(o.result, c.result) << c.what;
        // Several cases start with good fields and go wrong at the end, so the whole reply has to
        // be checked before the first text is written.
        EXPECT_EQ(o.data, std::string(12 * c.n + 1, 'x')) << c.what;
        EXPECT_EQ(o.dataSize, kUntouched) << c.what;
        int32_t code = 99;
        // The link was closed when readRapid returned; the last error is still there to be read.
        EXPECT_EQ(ZDS4_GetLastError(&code), c.result) << c.what;
        EXPECT_EQ(code, c.controllerError) << c.what;
    }
}

TEST(RapidRead, ReadFailuresAndTheirTraces) {
    TraceCapture traces;
    ScriptedLink link;
    link->respond("%EE$RLB+012");
    link->failOn("Read", 4, 3);
    char data[12];
    BufferDataRequest r{1, 1, 0, data};
    const int32_t diffSel = 0;
    EXPECT_EQ(ZDS4_GetBufferDataRapid(link.handle, 0, &r, &diffSel, true), 4u);
    EXPECT_TRUE(traces.contains("ZDS4_GetBufferDataRapid(), <ERROR : Receive failed>\n"));
    // The same link without a new reply: the earlier failure is not reported again, and the call
    // ends as a timeout.
    EXPECT_EQ(ZDS4_GetBufferDataRapid(link.handle, 0, &r, &diffSel, true), 6u);
    EXPECT_TRUE(traces.contains("ZDS4_GetBufferDataRapid(), <ERROR : Receive timeout>\n"));

    link->respond(sealed("%EE$RLB+012.345678"));
    // A good reply is read normally after the two failures, so nothing of the broken reply may be
    // left to mix with it.
    EXPECT_EQ(ZDS4_GetBufferDataRapid(link.handle, 0, &r, &diffSel, true), 0u);
    EXPECT_TRUE(traces.contains("ZDS4_GetBufferDataRapid(), <Normal Complete> Get data Size=11\n"));
}

TEST(RapidRead, ReadsTheFullRangeAtEitherWidth) {
    const uint32_t n = 99999;
    // Two replies for the same number of points, one with the shortest fields and one with the
    // longest. Both return to 100 at every second point, so the expected texts alternate between
    // two values.
    std::string small = "+100.000000", wide = small, smallTexts = "+0100.000000", wideTexts = smallTexts;
    for (uint32_t k = 1; k < n; ++k) {
        small += k % 2 ? "+1" : "-1";
        smallTexts += k % 2 ? "+0100.000001" : "+0100.000000";
        wide += k % 2 ? "+1234567890" : "-1234567890";
        wideTexts += k % 2 ? "+1334.567890" : "+0100.000000";
    }
    // The widest field is a sign and ten digits, as long as the first value, so 11 x n is the most
    // data a valid reply can hold. This makes sure the wide reply reaches that limit.
    ASSERT_EQ(wide.size(), 11u * n);
    for (const auto &[data, texts] : {std::pair{small, smallTexts}, std::pair{wide, wideTexts}}) {
        const Outcome o = readRapid(sealed("%EE$RLB" + data), n, 0);
        EXPECT_EQ(o.result, 0u);
        EXPECT_TRUE(o.data == texts + "x");
        EXPECT_EQ(o.dataSize, data.size());
    }
}

// The sums are formed while the reply is parsed; they must be what reading
// each difference text back with strtod, adding and printing with
// "%+012.6lf" gives, for differences of every width and sign.
TEST(RapidRead, SumsAreThoseOfTheDifferenceTextsReadBack) {
    // The fixed seed gives the same reply in each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    const uint32_t n = 5000;
    std::string data = "-123.456789", texts = "-0123.456789";
    double x = std::strtod("-123.456789", nullptr);
    for (uint32_t k = 1; k < n; ++k) {
        const int digits = 1 + static_cast<int>(random() % 10);
        // Becomes 10 to the power of digits, so the value below fits the chosen width. Smaller
        // values are padded with zeros: 25 in four digits is sent as 0025.
        uint64_t limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        const uint64_t millionths = random() % limit;
        char field[32], difference[32], sum[400];
        std::snprintf(field, sizeof field, "%c%0*llu", random() % 2 ? '-' : '+', digits,
                      static_cast<unsigned long long>(millionths));
        data += field;
        // Ten digits at most, so the part before the point fits in four: 9999999999 becomes
        // 9999.999999.
        std::snprintf(difference, sizeof difference, "%c%04llu.%06llu", field[0],
                      static_cast<unsigned long long>(millionths / 1000000),
                      static_cast<unsigned long long>(millionths % 1000000));
        // The expected sum is built up in a double, one difference at a time, because the rounding
        // of each addition belongs to the result. An exact sum of the millionths could print
        // differently.
        x += std::strtod(difference, nullptr);
        std::snprintf(sum, sizeof sum, "%+012.6lf", x);
        const char *point = std::strchr(sum, '.');
        // Keeps the sign, the last four digits before the point and the six decimals.
        // +10000.500000 thus becomes +0000.500000, with the leading 1 dropped.
        texts += std::string(1, sum[0]) + std::string(point - 4, 11);
    }
    const Outcome o = readRapid(sealed("%EE$RLB" + data), n, 0);
    ASSERT_EQ(o.result, 0u);
    EXPECT_TRUE(o.data == texts + "x");
}

// The value texts are formatted as "%+012.6lf" does it, without its cost.
TEST(RapidText, FormatsLikePrintf) {
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> wide(-2e9, 2e9), narrow(-2.0, 2.0);
    // Covers both zeros, small negatives that print as -0000.000000, values with more than four
    // digits before the point, and the smallest positive double.
    std::vector<double> values = {0.0, -0.0, 1e-7, -1e-7, 4e-7, 5e-7, 10000.5, -10000.5, 1099999999.999999,
                                  0x1p40, -0x1p41, 1e300, 5e-324};
    // Odd k give exact ties: 1/128 is 0.0078125, halfway between two millionths, and a double
    // holds it exactly. Even k need no rounding, as 1/64 is 0.015625.
    for (int k = -4096; k <= 4096; ++k)
        values.push_back(k / 128.0); // ties at the sixth decimal
    for (int j = 0; j < 600; ++j) {   // near ties, down to the smallest
        const double x = (j + 0.5) * 1e-6;
        // Most half millionths have no exact double, so the neighbours on both sides are tried
        // too. They must round by their true value, not as if they were ties.
        values.insert(values.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, 1.0), -x});
    }
    for (int i = 0; i < 20000; ++i) {
        values.push_back(wide(random));
        values.push_back(narrow(random));
        values.push_back(std::round(narrow(random) * 1e6) / 1e6 + 5e-7);
    }
    for (double x : values) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%+012.6lf", x);
        const char *point = std::strchr(expected, '.');
        // The cut below steps back four characters from the point and must still land behind the
        // sign, hence at least five characters before the point.
        ASSERT_TRUE(point && point - expected >= 5) << x;
        std::string cut(1, expected[0]);
        cut.append(point - 4, 11);
        char out[12];
        buffer::formatRapidValue(x, out);
        // The length is given because formatRapidValue fills 12 characters and out has no room for
        // a terminator.
        ASSERT_EQ(std::string(out, 12), cut) << x;
    }
}

// The running sums of long walks, against the accumulation written out with
// strtod and "%+012.6lf": near zero (signs changing, negative zero), across
// +-10000, climbing to hundreds of millions where the double drifts from the
// exact sum, and landing exactly on half millionths, where printf's rounding
// to even decides.
struct Walk {
    const char *what;
    // In the form of a reply's first value: a sign, three digits, the point and six decimals.
    const char *first;
    // The next difference: sign, millionths, digit count, given the point
    // number and the double sum so far.
    std::function<std::tuple<char, uint64_t, int>(std::mt19937_64 &, uint32_t, double)> step;
};

// Reads the difference back from its text, as the expected sums require. Millionths have to stay
// below 10^10 to fit the text form. A zero with '-' gives -0.0, which matters for the sign of a
// sum that is zero.
double differenceValue(char sign, uint64_t millionths) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%04llu.%06llu", sign, static_cast<unsigned long long>(millionths / 1000000),
                  static_cast<unsigned long long>(millionths % 1000000));
    return std::strtod(text, nullptr);
}

// The shortest width that holds the value, with 0 taking one digit.
int digitCount(uint64_t millionths) {
    int count = 1;
    while (millionths >= 10) {
        millionths /= 10;
        ++count;
    }
    return count;
}

// Draws a width between the two limits, then a sign that is '+' with probability plus, then a
// value that fits the width. minDigits must not exceed maxDigits, or the modulo no longer gives a
// valid range.
std::tuple<char, uint64_t, int> randomStep(std::mt19937_64 &random, int minDigits, int maxDigits, double plus) {
    const int digits = minDigits + static_cast<int>(random() % static_cast<uint64_t>(maxDigits - minDigits + 1));
    uint64_t limit = 1;
    for (int d = 0; d < digits; ++d)
        limit *= 10;
    const char sign = std::uniform_real_distribution<double>(0, 1)(random) < plus ? '+' : '-';
    return {sign, random() % limit, digits};
}

// Aims at the odd multiple of 1/128 (a half millionth that a double holds
// exactly) nearest below the sum, taking a small random step where no step
// lands there.
std::tuple<char, uint64_t, int> aimAtTie(std::mt19937_64 &random, double x) {
    // The middle of the 1/64-wide interval that holds x. For x = 0.02, floor(1.28) is 1 and the
    // tie is 3/128 = 0.0234375.
    const double tie = (2 * std::floor(x * 64) + 1) / 128;
    // The distance in whole millionths. The tie itself lies on a half millionth, so a step reaches
    // it only through the rounding of the double sum.
    const auto aim = static_cast<int64_t>(std::llround((tie - x) * 1e6));
    // Near 550 million, doubles lie 2^-23 apart, about 0.12 millionths, so one of the steps around
    // the aim may round onto the tie. Each is tried with the same addition that the walk performs.
    for (int64_t d = aim - 2; d <= aim + 2; ++d) {
        const char sign = d < 0 ? '-' : '+';
        const auto millionths = static_cast<uint64_t>(d < 0 ? -d : d);
        // A zero step is left out because it would not move the sum. The comparison is exact on
        // purpose, since a near miss is no tie.
        if (d != 0 && x + differenceValue(sign, millionths) == tie)
            return {sign, millionths, digitCount(millionths)};
    }
    return randomStep(random, 1, 4, 0.5);
}

// The chance of a '+' that pulls the sum towards target.
double towards(double x, double target) { return x < target ? 0.6 : 0.4; }

TEST(RapidText, RunningSumsMatchPrintfOverLongWalks) {
    const uint32_t n = 99999;
    const Walk walks[] = {
        {"near zero", "-000.000000",
         [](std::mt19937_64 &r, uint32_t, double x) {
             // Steps of at most 99 millionths that lean towards zero keep the sum changing sign.
             auto step = randomStep(r, 1, 2, towards(x, 0));
             if (r() % 8 == 0)
                 std::get<1>(step) = 0; // +0 and -0
             return step;
         }},
        {"across 10000", "+999.999999",
         [](std::mt19937_64 &r, uint32_t k, double x) {
             // The target changes between 12000 and -12000 every 2000 points. Steps stay below
             // 1000, so the sum is drawn across both limits again and again.
             return randomStep(r, 5, 9, towards(x, k / 2000 % 2 ? -12000 : 12000));
         }},
        {"up and down all widths", "-999.999999",
         [](std::mt19937_64 &r, uint32_t k, double) { return randomStep(r, 1, 10, k < n / 2 ? 0.75 : 0.25); }},
        {"tiny steps at 300 million", "+999.999999",
         [](std::mt19937_64 &r, uint32_t k, double) {
             // Nearly 60000 steps of just under 10000 carry the sum to about 600 million, where
             // each addition rounds noticeably. The tiny steps that follow then work on a sum that
             // has drifted.
             return k < 60000 ? std::tuple<char, uint64_t, int>{'+', 9999999999 - r() % 1000, 10} : randomStep(r, 1, 2, 0.5);
         }},
        {"landing on half millionths", "-999.999999",
         [](std::mt19937_64 &r, uint32_t k, double x) {
             // Goes down to about -550 million first, because only a coarse double spacing lets
             // aimAtTie land often.
             return k < 55000 ? std::tuple<char, uint64_t, int>{'-', 9999999999 - r() % 1000, 10} : aimAtTie(r, x);
         }},
    };
    // One generator serves all walks in turn, so a change to one walk also changes the steps of
    // those after it.
    std::mt19937_64 random(4);
    uint32_t drifted = 0, ties = 0, crossings = 0, negativeZeros = 0;
    for (const Walk &walk : walks) {
        // The expected text of the first point has a fourth digit before the point: +999.999999
        // becomes +0999.999999.
        std::string data = walk.first, texts = std::string(1, walk.first[0]) + "0" + (walk.first + 1);
        double x = std::strtod(walk.first, nullptr);
        // The sum in whole millionths, kept beside the double to measure how far the double has
        // drifted. The expected texts do not use it.
        int64_t exact = std::llround(x * 1e6); // the first value's millionths
        bool wide = false;
        for (uint32_t k = 1; k < n; ++k) {
            const auto [sign, millionths, digits] = walk.step(random, k, x);
            char field[32], sum[400];
            std::snprintf(field, sizeof field, "%c%0*llu", sign, digits, static_cast<unsigned long long>(millionths));
            data += field;
            x += differenceValue(sign, millionths);
            std::snprintf(sum, sizeof sum, "%+012.6lf", x);
            const char *point = std::strchr(sum, '.');
            texts += std::string(1, sum[0]) + std::string(point - 4, 11);
            // What the walk covers.
            exact += sign == '-' ? -static_cast<int64_t>(millionths) : static_cast<int64_t>(millionths);
            drifted += std::fabs(x * 1e6 - static_cast<double>(exact)) >= 0.25;
            // Multiplying by 128 is exact in a double, so the remainder is 1 just for odd
            // multiples of 1/128, the exact ties.
            ties += std::fmod(std::fabs(x) * 128, 2) == 1;
            // Compares the printed text, so small negative sums that round to zero count as well
            // as a true -0.0.
            negativeZeros += std::strcmp(sum, "-0000.000000") == 0;
            // Has to come before wide is updated, because it compares this point with the one
            // before. The first values are below 1000, so wide starts as false.
            crossings += wide != (std::fabs(x) >= 10000);
            wide = std::fabs(x) >= 10000;
        }
        // The size passed on includes a BCC field and a CR. The form check accepts this fixed 00,
        // so it does not verify the BCC.
        data += "00\r";
        ASSERT_TRUE(buffer::isRapidData(data.data(), data.size(), n)) << walk.what;
        std::string out(12 * n, 'x');
        buffer::writeRapidTexts(data.data(), data.size(), n, out.data(), true);
        // Compared point by point, so a failure names the walk and the point and prints 12
        // characters instead of the whole text.
        for (uint32_t k = 0; k < n; ++k)
            ASSERT_EQ(out.substr(12 * k, 12), texts.substr(12 * k, 12)) << walk.what << ", point " << k;
    }
    // The walks reach every case the fast formatting has to leave alone.
    EXPECT_GT(drifted, 10000u);
    EXPECT_GT(ties, 1000u);
    EXPECT_GT(crossings, 500u);
    EXPECT_GT(negativeZeros, 100u);
}

// The data holds n - 1 fields exactly as a field-by-field reading finds them.
bool readsAsFields(const std::string &data, uint32_t n) {
    // Starts behind the first value, which is not examined here. The test below builds it well
    // formed and spoils nothing before position 11.
    size_t p = 11;
    // Leaves out the BCC field and the CR. The data needs at least 14 characters, which the test's
    // shortest, 11 + 3, just meets.
    const size_t stop = data.size() - 3;
    uint32_t k = 1;
    while (k < n && p < stop) {
        if (data[p] != '+' && data[p] != '-')
            return false;
        const size_t digits = ++p;
        // The cast is needed because isdigit is undefined for negative values, and the spoiler
        // \xff is negative where char is signed.
        while (p < stop && std::isdigit(static_cast<unsigned char>(data[p])))
            ++p;
        // Refuses a sign without digits and a field of more than ten.
        if (p == digits || p - digits > 10)
            return false;
        ++k;
    }
    // Both conditions are needed: with too many fields the loop stops before the end of the data,
    // with too few k stays below n.
    return p == stop && k == n;
}

// Fields of every width (up to 12 digits), now and then spoilt, with n near
// their count: the form check agrees with the field-by-field reading, and
// whatever the data, the texts stay within the n texts and the data.
TEST(RapidText, FormCheckAndBoundsOnMalformedData) {
    std::mt19937_64 random(13);
    // Some spoilers can leave valid data: a 0 may replace a digit, and a sign may split one field
    // into two. The expected result therefore comes from reading the data, not from whether it was
    // spoilt.
    const char spoilers[] = "+-0x. \xff";
    uint32_t accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string data = "+012.345678";
        const auto fields = static_cast<uint32_t>(random() % 6);
        for (uint32_t f = 0; f < fields; ++f) {
            data += random() % 2 ? '+' : '-';
            // One field in four draws from up to 12 digits, so widths of 11 and 12, which must be
            // refused, turn up among the valid ones.
            const int digits = 1 + static_cast<int>(random() % (random() % 4 ? 10 : 12));
            for (int d = 0; d < digits; ++d)
                data += static_cast<char>('0' + random() % 10);
        }
        // The size check also keeps the modulo from being zero when there are no fields.
        if (random() % 3 == 0 && data.size() > 11)
            data[11 + random() % (data.size() - 11)] = spoilers[random() % (sizeof spoilers - 1)];
        data += random() % 2 ? "9A\r" : "+1\r"; // BCC characters that could pass for data
        // One less than the number of points built, the same, or one more. Without fields it can
        // be 0, which is refused and gives an empty out.
        const auto n = static_cast<uint32_t>(fields + 1 - random() % 2 + random() % 2);
        // A copy of exactly the data's size, without the terminator a string keeps behind its
        // characters, so a memory checker can notice a read past the end.
        const std::vector<char> in(data.begin(), data.end());
        const bool expected = readsAsFields(data, n);
        ASSERT_EQ(buffer::isRapidData(in.data(), in.size(), n), expected) << data << " n=" << n;
        accepted += expected;
        std::vector<char> out(12 * n);
        // Called for refused data too. The texts are not compared; what matters is that reads and
        // writes stay inside the two blocks, for sums and differences in turn.
        buffer::writeRapidTexts(in.data(), in.size(), n, out.data(), i % 2 == 0);
    }
    EXPECT_GT(accepted, 2000u); // the cases are not all refused
}

TEST(RapidText, ReadsTextsAsStrtodDoes) {
    std::mt19937_64 random(31);
    for (int i = 0; i < 20000; ++i) {
        char text[16];
        const uint64_t millionths = random() % 10000000000u;
        std::snprintf(text, sizeof text, "%c%04llu.%06llu", i % 2 ? '-' : '+',
                      static_cast<unsigned long long>(millionths / 1000000),
                      static_cast<unsigned long long>(millionths % 1000000));
        // Equality is exact, with no tolerance, because a difference in the last bit would add up
        // over a long run of sums.
        ASSERT_EQ(buffer::rapidTextValue(text), std::strtod(text, nullptr)) << text;
    }
}

} // namespace
} // namespace zds4::test
