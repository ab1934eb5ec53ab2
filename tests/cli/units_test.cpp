// The tool's own small parts: values typed by a user, the progress line and name suggestions.
#include <gtest/gtest.h>

#include "catalogue.h"
#include "progress.h"
#include "values.h"

namespace zds4::cli {
namespace {

TEST(ToolValues, ParseWholeInputOnlyAndFormatExactly) {
    EXPECT_EQ(parseUnsigned("96000"), 96000u);
    EXPECT_EQ(parseUnsigned("4294967295"), 4294967295u);
    for (const char *bad : {"", "-1", "+1", "4294967296", "1 ", "0x10", "1e3"})
        EXPECT_FALSE(parseUnsigned(bad)) << bad;
    EXPECT_EQ(parseSigned("-5"), -5);
    EXPECT_EQ(parseSigned("+7"), 7);
    EXPECT_FALSE(parseSigned("2147483648"));
    EXPECT_EQ(parseReal("-10.8"), -10.8);
    EXPECT_EQ(parseReal("+1.5"), 1.5);
    for (const char *bad : {"", "1,5", "nan", "inf", "1.5x", "++1"})
        EXPECT_FALSE(parseReal(bad)) << bad;

    EXPECT_EQ(parseMillionths("-0.00025"), -250);
    EXPECT_EQ(parseMillionths("12"), 12000000);
    EXPECT_EQ(parseMillionths("+999.999999"), 999999999);
    for (const char *bad : {"", ".", "1.2345678", "1,5", "--1", "1e3"})
        EXPECT_FALSE(parseMillionths(bad)) << bad;
    EXPECT_EQ(fixedTextMillionths("+0012.345678"), 12345678);
    EXPECT_EQ(fixedTextMillionths("-000.000250"), -250);
    EXPECT_FALSE(fixedTextMillionths("+12.3456789"));
    EXPECT_FALSE(fixedTextMillionths("012.345678+"));

    EXPECT_EQ(formatMillionths(-250), "-0.000250");
    EXPECT_EQ(formatMillionths(12345678), "12.345678");
    EXPECT_EQ(formatReal(-10.8), "-10.800000");
    EXPECT_EQ(measurementText(-250), "-000.000250");
    EXPECT_EQ(measurementText(999999999), "+999.999999");
    EXPECT_FALSE(measurementText(1000000000));
}

TEST(ToolProgress, ShowsCountsElapsedAndEstimate) {
    EXPECT_EQ(progressLine(0, 300, 0.4, 10), "[..........]  0 / 300 points  00:00 elapsed");
    EXPECT_EQ(progressLine(150, 300, 2.0, 10), "[#####.....]  150 / 300 points  00:02 elapsed  ~00:02 left");
    EXPECT_EQ(progressLine(300, 300, 75, 10), "[##########]  300 / 300 points  01:15 elapsed");
    EXPECT_EQ(progressLine(400, 300, 3700, 4), "[####]  300 / 300 points  1:01:40 elapsed");
}

TEST(ToolFunctionNames, FindIgnoringCaseAndPrefixAndSuggestNearMisses) {
    ASSERT_NE(findFunction("headsetupmode"), nullptr);
    EXPECT_EQ(findFunction("ZDS4_HeadSetupMode"), findFunction("HEADSETUPMODE"));
    EXPECT_EQ(findFunction("GetBufferDataRapid"), nullptr) << "buffered data has commands of its own";
    EXPECT_EQ(suggestions("HeadSetupMod"), std::vector<std::string>{"HeadSetupMode"});
    EXPECT_EQ(suggestions("CmnOffDelay"), std::vector<std::string>{"CmnOffDaley"});
    EXPECT_EQ(suggestions("ExecCalibration").front(), "ExecCaliburation");
    EXPECT_TRUE(suggestions("Frobnicate").empty());
}

} // namespace
} // namespace zds4::cli
