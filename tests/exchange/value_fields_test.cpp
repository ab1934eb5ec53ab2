/*
 * Checks how numbers become the fixed-width text fields of a frame and come back from them. The
 * conversions are called directly with tables of edge values: rounding, saturation and numbers
 * that do not fit. The last test goes through realExchange and a scripted link instead, to show
 * that a process locale with a decimal comma changes neither direction.
 */
#include "exchange/value_fields.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "exchange/engines.h"
#include "frame_text.h"
#include "scripted_device.h"

namespace zds4::exchange {
namespace {

// Turns a refusal into text, so that one table column covers both outcomes; the buffer is not read
// in that case.
std::string real(double v, bool threeDecimals) {
    char out[kRealFieldLength];
    if (!encodeReal(v, threeDecimals, out))
        return "refused";
    return std::string(out, kRealFieldLength);
}

// The order shows in 1.2349996: rounded first it is 1.235000 and stays so after the cut, while
// cutting first would give 1.234000. 999.9999996 is refused because it rounds to 1000, one integer
// digit too many.
TEST(RealField, RoundsToTheMillionthHalvesUpThenCutsForThreeDecimals) {
    const struct {
        double value;
        bool threeDecimals;
        const char *sent;
    } cases[] = {
        {1.5, false, "+001.500000"},       {-0.25, false, "-000.250000"},    {950, false, "+950.000000"},
        {0, false, "+000.000000"},         {0.0000004, false, "+000.000000"}, {0.0000006, false, "+000.000001"},
        {9.9999996, false, "+010.000000"}, {1.2345678, false, "+001.234568"}, {-10.8, true, "-010.800000"},
        {9.9994, true, "+009.999000"},     {-9.9999996, true, "-010.000000"}, {5.1239, true, "+005.123000"},
        {1.2345678, true, "+001.234000"},  {1.2349996, true, "+001.235000"},  {999.999999, false, "+999.999999"},
        {999.9999996, false, "refused"},   {NAN, false, "refused"},           {-INFINITY, false, "refused"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(real(c.value, c.threeDecimals), c.sent) << c.value << " three decimals " << c.threeDecimals;
}

// Compared without tolerance: the result must be the same double the compiler makes of the
// literal.
TEST(RealField, DecodesToTheNearestDouble) {
    const struct {
        const char *field;
        double value;
    } cases[] = {
        {"+001.500000", 1.5}, {"-000.250000", -0.25}, {"+123.456789", 123.456789},
        {"-999.999999", -999.999999}, {"+009.999999", 9.999999}, {"+000.100000", 0.1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeReal(c.field), c.value) << c.field;
}

TEST(LongField, SignAndTenDigitsSaturatingOnRead) {
    char out[kLongFieldLength];
    encodeLong(100000000, out);
    EXPECT_EQ(std::string(out, kLongFieldLength), "+0100000000");
    // INT32_MIN has no positive counterpart in 32 bits, so its digits cannot come from a plain
    // negation.
    encodeLong(INT32_MIN, out);
    EXPECT_EQ(std::string(out, kLongFieldLength), "-2147483648");
    EXPECT_EQ(decodeLong("-0000000005"), -5);
    EXPECT_EQ(decodeLong("+9999999999"), INT32_MAX);
    EXPECT_EQ(decodeLong("-9999999999"), INT32_MIN);
    EXPECT_EQ(decodeLong("+2147483647"), INT32_MAX);
}

// Restores the C locale however the test ends.
struct CommaLocale {
    bool active = false;
    CommaLocale() {
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
            // The name alone is not enough: the locale must be installed and really use a comma.
            if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
                active = true;
                return;
            }
        }
        // A name tried above may have been set although its decimal point is no comma.
        std::setlocale(LC_ALL, "C");
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
};

TEST(RealField, IgnoresAProcessLocaleWithDecimalComma) {
    CommaLocale locale;
    if (!locale.active)
        GTEST_SKIP() << "no locale with a decimal comma is installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    test::ScriptedLink link;
    link->respond(test::normalReply("+001.500000", true));
    double value = 0;
    ASSERT_EQ(realExchange(0, link.handle, '1', 0, &value, true), 0u);
    EXPECT_EQ(value, 1.5);

    // The same link now serves a write, so the read's frame comes first and the one to check is
    // the last.
    link->respond(test::normalReply("", true));
    value = -2.75;
    ASSERT_EQ(realExchange(0, link.handle, '1', 1, &value, true), 0u);
    EXPECT_EQ(link->frames().back(), test::request("WCA", '1', "-002.750000", true));
}

} // namespace
} // namespace zds4::exchange
