// The limit-data transfer in both directions.
#include <gtest/gtest.h>

#include <string>

#include "ZDS4_DLL.h"
#include "reply_text.h"
#include "scripted_device.h"
#include "trace_capture.h"

namespace zds4::test {
namespace {

using Transfer = uint32_t(ZDS4_CALL *)(ZDS4_HANDLE, uint32_t, LimitDataRequest *, bool);

// Pairs each transfer function with the mnemonics its commands must carry, so a function that
// sends another limit's mnemonic fails in the loop over kSets. The name serves as failure text and
// as the prefix of the expected traces.
struct Set {
    Transfer transfer;
    const char *name;
    const char *read;
    const char *write;
} const kSets[] = {
    {ZDS4_BufferUpperLimit1Data, "ZDS4_BufferUpperLimit1Data", "RHZ", "WHZ"},
    {ZDS4_BufferUpperLimit2Data, "ZDS4_BufferUpperLimit2Data", "RHY", "WHY"},
    {ZDS4_BufferLowerLimit1Data, "ZDS4_BufferLowerLimit1Data", "RLZ", "WLZ"},
    {ZDS4_BufferLowerLimit2Data, "ZDS4_BufferLowerLimit2Data", "RLY", "WLY"},
};

TEST(LimitData, SendsTheExampleFrames) {
    ScriptedLink link;
    char texts[] = "+001.000000ABCDEFGHIJK";
    // Points 1 to 2 need two texts of 11 characters each, 22 in all, which is the length of texts.
    LimitDataRequest r{1, 2, texts};
    // No reply is scripted, so both calls end in 6, yet their frames have gone out by then and can
    // be compared.
    EXPECT_EQ(ZDS4_BufferUpperLimit1Data(link.handle, 0, &r, true), 6u) << "no reply comes";
    EXPECT_EQ(ZDS4_BufferLowerLimit2Data(link.handle, 1, &r, false), 6u);
    ASSERT_EQ(link->frames().size(), 2u);
    // The closing 75 is the XOR of all characters before it, in hex. With the flag false, as in
    // the next frame, ** stands in its place.
    EXPECT_EQ(link->frames()[0], "%EE#RHZ00000100002" "75\r");
    EXPECT_EQ(link->frames()[1], "%EE#WLY00000100002+001.000000ABCDEFGHIJK**\r");
    // 7 characters of header and mnemonic, 11 digits of range, 22 of data, 2 for the BCC field and
    // 1 for the CR make 43.
    EXPECT_EQ(link->frames()[1].size(), 43u);
}

TEST(LimitData, EverySetReadsAndWritesWithItsOwnMnemonics) {
    const std::string texts = measurementTexts(3);
    for (const Set &set : kSets) {
        TraceCapture traces;
        ScriptedLink link;
        // Three texts take 33 characters; the 34th is a guard that shows whether a terminator or
        // anything else is written behind them.
        std::string data(34, 'x');
        LimitDataRequest r{95998, 96000, data.data()};
        link->respond(sealed(std::string("%EE$") + set.read + texts));
        ASSERT_EQ(set.transfer(link.handle, 0, &r, true), 0u) << set.name;
        EXPECT_EQ(data, texts + "x");
        const std::string tag = set.name;
        EXPECT_TRUE(traces.contains("*** " + tag + "() *** <Normal Complete> Get Data=" + texts + "\n"));

        // These 33 characters are not numbers, so the frame check below also shows that a write
        // passes the data on without converting it.
        std::string source = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456";
        r.Data = source.data();
        link->respond(sealed(std::string("%EE$") + set.write));
        ASSERT_EQ(set.transfer(link.handle, 1, &r, true), 0u) << set.name;
        // Index 1, because the read above left its own frame at index 0.
        EXPECT_EQ(link->frames()[1], sealed(std::string("%EE#") + set.write + "09599896000" + source));
        // The write trace has no space between () and ***, while the read trace above has one.
        // Both are compared literally.
        EXPECT_TRUE(traces.contains("*** " + tag + "()*** <Normal Complete>\n"));
        EXPECT_TRUE(traces.contains(tag + "(), <Normal Complete>\n"));
        EXPECT_TRUE(traces.contains(tag + "(), <Send Command : " + link->frames()[1] + ">\n"));
    }
}

TEST(LimitData, RefusesWithNothingSentButThePurge) {
    struct Case {
        uint32_t io, top, end;
        bool data;
    } cases[] = {
        {2, 1, 1, true}, {0, 1, 96001, true}, {1, 0, 1, true}, {0, 3, 2, true}, {1, 96001, 96001, true},
        {0, 1, 1, false},
    };
    for (const Case &c : cases) {
        ScriptedLink link;
        // May stay uninitialised, since each case is refused before the data is used.
        char data[32];
        LimitDataRequest r{c.top, c.end, c.data ? data : nullptr};
        EXPECT_EQ(ZDS4_BufferUpperLimit2Data(link.handle, c.io, &r, true), 5u) << c.io << " " << c.top << ".." << c.end;
        // The purge comes before the request is checked, so even a refused call leaves this one
        // entry.
        EXPECT_EQ(link->callNames(), std::vector<std::string>{"Purge"});
    }
    ScriptedLink link;
    EXPECT_EQ(ZDS4_BufferUpperLimit2Data(link.handle, 0, nullptr, true), 5u);
    EXPECT_EQ(link->count("Write"), 0u);
}

TEST(LimitData, ChecksTheReplyBeforeCopying) {
    const std::string texts = measurementTexts(2);
    struct Case {
        const char *what;
        uint32_t io;
        std::string reply;
        uint32_t result;
        int32_t controllerError;
    } cases[] = {
        {"read one short", 0, sealed("%EE$RHZ" + texts.substr(1)), 6, 0},
        {"read one long", 0, sealed("%EE$RHZ" + texts + "1"), 6, 0},
        {"read wrong BCC", 0, "%EE$RHZ" + texts + "00\r", 6, 0},
        {"read ** against the flag", 0, sealed("%EE$RHZ" + texts, false), 6, 0},
        {"write reply with data", 1, sealed("%EE$WHZ1"), 6, 0},
        {"write error reply", 1, "%EE!1F**\r", 4, 31},
        {"read error reply", 0, "%EE!0a**\r", 4, 10},
        {"invalid reply", 0, sealed("%EF$RHZ" + texts), 6, 0},
        {"never completes", 0, "%EE$RHZ", 6, 0},
    };
    for (const Case &c : cases) {
        ScriptedLink link;
        link->respond(c.reply);
        // Its 29 characters cover the 22 that two points need. The reads must leave them alone
        // when the reply is bad.
        std::string data = "letters are written unchanged";
        LimitDataRequest r{1, 2, data.data()};
        EXPECT_EQ(ZDS4_BufferUpperLimit1Data(link.handle, c.io, &r, true), c.result) << c.what;
        EXPECT_EQ(data, "letters are written unchanged") << c.what;
        // No case expects 99, so the call has to store a code, and 0 where the controller reported
        // none. Error codes are two hex digits in either case: 1F gives 31, 0a gives 10.
        int32_t code = 99;
        EXPECT_EQ(ZDS4_GetLastError(&code), c.result);
        EXPECT_EQ(code, c.controllerError) << c.what;
    }
}

TEST(LimitData, SendFailures) {
    TraceCapture traces;
    ScriptedLink link;
    char data[12];
    LimitDataRequest r{1, 1, data};
    link->failOn("Write", 3);
    EXPECT_EQ(ZDS4_BufferLowerLimit1Data(link.handle, 1, &r, true), 3u);
    EXPECT_TRUE(traces.contains("ZDS4_BufferLowerLimit1Data(), <ERROR : Send failed>\n"));
    // A one-point write frame has 7 + 11 + 11 + 3 = 32 characters, so 31 is one short. That counts
    // as a timeout, and no reply is awaited.
    link->shortWrite(31);
    EXPECT_EQ(ZDS4_BufferLowerLimit1Data(link.handle, 1, &r, true), 6u);
    EXPECT_TRUE(traces.contains("ZDS4_BufferLowerLimit1Data(), <ERROR : Send timeout>\n"));
    EXPECT_EQ(link->readsAfterLastWrite(), 0u);
}

TEST(LimitData, WritesTheFullRangeInOneFrame) {
    const std::string texts = measurementTexts(96000);
    ScriptedLink link;
    link->recordReads(false);
    link->respond(sealed("%EE$WLZ"));
    std::string data = texts;
    // 96000 is the highest end accepted; 96001 is refused in the test above.
    LimitDataRequest r{1, 96000, data.data()};
    ASSERT_EQ(ZDS4_BufferLowerLimit1Data(link.handle, 1, &r, true), 0u);
    ASSERT_EQ(link->frames().size(), 1u);
    // 96000 x 11 characters of data and the 21 around them.
    EXPECT_EQ(link->frames()[0].size(), 1056021u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of a megabyte
    // each.
    EXPECT_TRUE(link->frames()[0] == sealed("%EE#WLZ00000196000" + texts));
}

} // namespace
} // namespace zds4::test
