// The rapid buffered-data read: splitting, adding up, and a failed read that
// leaves the caller's record as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "ZDS4_DLL.h"
#include "buffer/rapid_text.h"
#include "reply_text.h"
#include "scripted_device.h"
#include "trace_capture.h"

namespace zds4::test {
namespace {

constexpr uint32_t kUntouched = 4242;

struct Outcome {
    uint32_t result;
    std::string data;
    uint32_t dataSize;
};

Outcome readRapid(const std::string &reply, uint32_t n, int32_t diffSel, bool bcc = true) {
    ScriptedLink link;
    link->recordReads(n < 1000);
    link->respond(reply);
    std::string data(12 * n + 1, 'x');
    BufferDataRequest r{1, n, kUntouched, data.data()};
    const uint32_t result = ZDS4_GetBufferDataRapid(link.handle, 1, &r, &diffSel, bcc);
    return {result, data, r.DataSize};
}

TEST(RapidRead, SplitsAndAddsUpTheExamples) {
    struct Case {
        const char *what;
        std::string data;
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
        const uint32_t n = static_cast<uint32_t>(c.texts.size() / 12);
        const Outcome o = readRapid(sealed("%EE$RLB" + c.data), n, c.diffSel);
        EXPECT_EQ(o.result, 0u) << c.what;
        EXPECT_EQ(o.data, c.texts + "x") << c.what;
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
        EXPECT_EQ(o.data, std::string(12 * c.n + 1, 'x')) << c.what;
        EXPECT_EQ(o.dataSize, kUntouched) << c.what;
        int32_t code = 99;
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
    EXPECT_EQ(ZDS4_GetBufferDataRapid(link.handle, 0, &r, &diffSel, true), 6u);
    EXPECT_TRUE(traces.contains("ZDS4_GetBufferDataRapid(), <ERROR : Receive timeout>\n"));

    link->respond(sealed("%EE$RLB+012.345678"));
    EXPECT_EQ(ZDS4_GetBufferDataRapid(link.handle, 0, &r, &diffSel, true), 0u);
    EXPECT_TRUE(traces.contains("ZDS4_GetBufferDataRapid(), <Normal Complete> Get data Size=11\n"));
}

TEST(RapidRead, ReadsTheFullRangeAtEitherWidth) {
    const uint32_t n = 99999;
    std::string small = "+100.000000", wide = small, smallTexts = "+0100.000000", wideTexts = smallTexts;
    for (uint32_t k = 1; k < n; ++k) {
        small += k % 2 ? "+1" : "-1";
        smallTexts += k % 2 ? "+0100.000001" : "+0100.000000";
        wide += k % 2 ? "+1234567890" : "-1234567890";
        wideTexts += k % 2 ? "+1334.567890" : "+0100.000000";
    }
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
    std::mt19937_64 random(7);
    const uint32_t n = 5000;
    std::string data = "-123.456789", texts = "-0123.456789";
    double x = std::strtod("-123.456789", nullptr);
    for (uint32_t k = 1; k < n; ++k) {
        const int digits = 1 + static_cast<int>(random() % 10);
        uint64_t limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        const uint64_t millionths = random() % limit;
        char field[32], difference[32], sum[400];
        std::snprintf(field, sizeof field, "%c%0*llu", random() % 2 ? '-' : '+', digits,
                      static_cast<unsigned long long>(millionths));
        data += field;
        std::snprintf(difference, sizeof difference, "%c%04llu.%06llu", field[0],
                      static_cast<unsigned long long>(millionths / 1000000),
                      static_cast<unsigned long long>(millionths % 1000000));
        x += std::strtod(difference, nullptr);
        std::snprintf(sum, sizeof sum, "%+012.6lf", x);
        const char *point = std::strchr(sum, '.');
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
    std::vector<double> values = {0.0, -0.0, 1e-7, -1e-7, 4e-7, 5e-7, 10000.5, -10000.5, 1099999999.999999,
                                  0x1p40, -0x1p41, 1e300, 5e-324};
    for (int k = -4096; k <= 4096; ++k)
        values.push_back(k / 128.0); // ties at the sixth decimal
    for (int j = 0; j < 600; ++j) {   // near ties, down to the smallest
        const double x = (j + 0.5) * 1e-6;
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
        const std::string cut = std::string(1, expected[0]) + std::string(point - 4, 11);
        char out[12];
        buffer::formatRapidValue(x, out);
        ASSERT_EQ(std::string(out, 12), cut) << x;
    }
}

TEST(RapidText, ReadsTextsAsStrtodDoes) {
    std::mt19937_64 random(31);
    for (int i = 0; i < 20000; ++i) {
        char text[16];
        const uint64_t millionths = random() % 10000000000u;
        std::snprintf(text, sizeof text, "%c%04llu.%06llu", i % 2 ? '-' : '+',
                      static_cast<unsigned long long>(millionths / 1000000),
                      static_cast<unsigned long long>(millionths % 1000000));
        ASSERT_EQ(buffer::rapidTextValue(text), std::strtod(text, nullptr)) << text;
    }
}

} // namespace
} // namespace zds4::test
