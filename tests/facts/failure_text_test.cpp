/*
 * Pins the wording of failure messages from two sides. A table of calls with their results is run
 * through failureSentence and compared with the exact text, and the templates from
 * failureTemplates are checked for order, field names and a common beginning. The table covers
 * controller errors, driver statuses and unknown numbers, so a change of wording has to be made
 * there as well.
 */
#include "zds4_facts/failure_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using zds4::facts::failureSentence;

// The inputs of one failureSentence call and the full text expected from it. An empty detail
// leaves out its ": ..." part altogether.
struct SentenceCase {
    const char *function;
    uint32_t result;
    int32_t controllerCode;
    const char *detail;
    const char *sentence;
};

constexpr SentenceCase kCases[] = {
    {"ZDS4_HeadSetupMode", 4, 6, "",
     "ZDS4_HeadSetupMode: controller error 06: value outside its limits (result 4)"},
    {"ZDS4_HeadSetupMode", 4, 0xFF, "", "ZDS4_HeadSetupMode: controller error FF: unknown code (result 4)"},
    {"ZDS4_GetBufferDataRapid", 4, 7, "points 1 to 5 of OUT1",
     "ZDS4_GetBufferDataRapid: controller error 07: beyond the points stored: points 1 to 5 of OUT1 "
     "(result 4)"},
    {"ZDS4_OutSpan", 4, -1, "", "ZDS4_OutSpan: controller error ??: code not hexadecimal (result 4)"},
    // No error reply behind result 4: the port failed or was closed under the call.
    {"ZDS4_GetBufferState", 4, 0, "",
     "ZDS4_GetBufferState: the port was closed or failed (driver status 4: I/O error)"},
    {"ZDS4_GetBufferDataNormal", 4, 0, "points 3 to 5 of OUT2",
     "ZDS4_GetBufferDataNormal: the port was closed or failed: points 3 to 5 of OUT2 "
     "(driver status 4: I/O error)"},
    {"ZDS4_HeadPeakSearchMinLevel", 5, 0, "401 is outside the limits 100 to 400",
     "ZDS4_HeadPeakSearchMinLevel: invalid parameter: 401 is outside the limits 100 to 400 (result 5)"},
    // Only result 4 reads the controller code; a stale one changes nothing.
    {"ZDS4_HeadSetupMode", 5, 6, "", "ZDS4_HeadSetupMode: invalid parameter (result 5)"},
    {"ZDS4_HeadSetupMode", 6, 0, "", "ZDS4_HeadSetupMode: invalid transfer or reply (result 6)"},
    {"ZDS4_GetBufferDataRapid", 9, 0, "", "ZDS4_GetBufferDataRapid: reply buffer not obtainable (result 9)"},
    {"ZDS4_CmnSamplingCycle", 0, 0, "", "ZDS4_CmnSamplingCycle: success (result 0)"},
    {"ZDS4_Close", 1, 0, "", "ZDS4_Close: invalid handle (driver status 1)"},
    {"ZDS4_OpenByIndex", 2, 0, "index 3", "ZDS4_OpenByIndex: device not found: index 3 (driver status 2)"},
    {"ZDS4_Open", 3, 0, "", "ZDS4_Open: device not opened (driver status 3)"},
    {"ZDS4_Open", 42, 0, "", "ZDS4_Open: unknown driver status (driver status 42)"},
    {"ZDS4_Open", 0xFFFFFFFF, 0, "", "ZDS4_Open: unknown driver status (driver status 4294967295)"},
};

TEST(FailureSentence, SaysWhatFailedAndKeepsTheNumbers) {
    for (const SentenceCase &c : kCases)
        EXPECT_EQ(failureSentence(c.function, c.result, c.controllerCode, c.detail), c.sentence);
}

// Generated modules fill the templates with Python's str.format: a field it
// does not know would raise there, and one the C++ side does not know would be
// left out here.
TEST(FailureTemplates, OneRowPerCaseInCaseOrderWithKnownFieldsOnly) {
    // The format specification belongs to the field's text here, because the scan below compares
    // all that stands between the braces.
    const std::set<std::string> known = {"function", "meaning", "detail", "result", "controller:02X"};
    const auto templates = zds4::facts::failureTemplates();
    // Relies on UnknownStatus being the last enumerator: its value plus one is the number of
    // cases. A case added after it would break this count.
    ASSERT_EQ(templates.size(), static_cast<size_t>(zds4::facts::FailureCase::UnknownStatus) + 1);
    for (size_t i = 0; i < templates.size(); ++i) {
        const auto &t = templates[i];
        // Row i must describe case i, so a case's value can serve as its index into the table.
        EXPECT_EQ(static_cast<size_t>(t.failureCase), i) << t.name;
        const std::string sentence = t.sentence;
        bool hasMeaning = false;
        // Walks from one opening brace to the next. For "{function}: " the braces are at 0 and 9,
        // so substr(1, 8) yields "function".
        for (size_t at = sentence.find('{'); at != std::string::npos; at = sentence.find('{', at + 1)) {
            const size_t close = sentence.find('}', at);
            // Fatal, because without a closing brace the length computed below would be
            // meaningless.
            ASSERT_NE(close, std::string::npos) << t.name;
            const std::string field = sentence.substr(at + 1, close - at - 1);
            EXPECT_TRUE(known.count(field)) << t.name << ": {" << field << "}";
            hasMeaning = hasMeaning || field == "meaning";
        }
        // Holds in both directions: a template with a source for its meaning must show it, and one
        // without a source must not ask for it.
        EXPECT_EQ(hasMeaning, t.source != zds4::facts::MeaningSource::None) << t.name;
        EXPECT_EQ(sentence.rfind("{function}: ", 0), 0u) << t.name;
    }
}

} // namespace
