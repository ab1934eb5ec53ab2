// The normal and binary buffered-data reads and what all three reads share.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ZDS4_DLL.h"
#include "link/reply_reader.h"
#include "reply_text.h"
#include "scripted_device.h"
#include "trace_capture.h"

namespace zds4::test {
namespace {

using Read = uint32_t (*)(ScriptedLink &, BufferDataRequest &, bool);

// Gives the normal read the common Read signature, so that tables can run the same case over the
// three functions. The output index is fixed at 0; tests that need another one call the exported
// function directly.
uint32_t normal(ScriptedLink &link, BufferDataRequest &r, bool bcc) {
    return ZDS4_GetBufferDataNormal(link.handle, 0, &r, bcc);
}
uint32_t binary(ScriptedLink &link, BufferDataRequest &r, bool bcc) {
    return ZDS4_GetBufferBinaryData(link.handle, 0, &r, bcc);
}
// The rapid read takes an extra selector by pointer. A local is enough here, as the request is
// finished when the call returns.
uint32_t rapid(ScriptedLink &link, BufferDataRequest &r, bool bcc) {
    const int32_t diffSel = 0;
    return ZDS4_GetBufferDataRapid(link.handle, 0, &r, &diffSel, bcc);
}

// Pairs a read with a name for failure messages, which would otherwise not tell which of the three
// functions failed.
struct Reader {
    const char *name;
    Read read;
    size_t bytesPerPoint;
};
const Reader kReaders[] = {
    {"normal", normal, 11},
    {"binary", binary, 4},
    {"rapid", rapid, 12},
};

std::pair<int32_t, uint32_t> lastError() {
    // Starts from a value that no case expects, so a call that leaves the code unwritten does not
    // pass for a stored 0.
    int32_t code = 12345;
    const uint32_t result = ZDS4_GetLastError(&code);
    return {code, result};
}

// A frame holds the target, then first and last point as five digits each. The two digits before
// the CR are the XOR of the characters ahead of them: in the first case they come to 68
// hexadecimal. Without BCC, ** stands in their place.
TEST(BufferRead, SendsTheRangeRequest) {
    struct Case {
        Read read;
        uint32_t out, top, end;
        bool bcc;
        std::string frame;
    } cases[] = {
        {normal, 0, 1, 120, true, "%EE#RLA3000010012068\r"},
        {binary, 0, 1, 3, true, "%EE#RLC300001000036A\r"},
        {normal, 0, 1, 1, false, "%EE#RLA30000100001**\r"},
        {rapid, 0, 99999, 99999, false, "%EE#RLB39999999999**\r"},
    };
    for (const Case &c : cases) {
        ScriptedLink link;
        // Twelve bytes a point is the largest need among the three reads, so one size serves them
        // all.
        std::vector<char> data(12 * (c.end - c.top + 1));
        BufferDataRequest r{c.top, c.end, 0, data.data()};
        // No reply is scripted, so the call ends with 6; the test is only about what was sent
        // before that.
        EXPECT_EQ(c.read(link, r, c.bcc), 6u) << "no reply comes";
        ASSERT_EQ(link->frames().size(), 1u);
        EXPECT_EQ(link->frames()[0], c.frame);
        EXPECT_EQ(link->callNames().front(), "Purge");
    }
}

TEST(BufferRead, OutputSelectsTheTarget) {
    ScriptedLink link;
    char data[12];
    BufferDataRequest r{1, 1, 0, data};
    const int32_t diffSel = 1;
    ZDS4_GetBufferDataNormal(link.handle, 1, &r, false);
    ZDS4_GetBufferBinaryData(link.handle, 1, &r, false);
    ZDS4_GetBufferDataRapid(link.handle, 1, &r, &diffSel, false);
    ASSERT_EQ(link->frames().size(), 3u);
    // Position 7 follows the seven characters of "%EE#RLA" and holds the target: '3' plus output 1
    // gives '4'.
    for (const std::string &f : link->frames())
        EXPECT_EQ(f[7], '4') << f;
}

// Points run from 1 to 99999. The ranges break this at the lower end, at the upper end, by running
// backwards, and with both ends outside. The purge comes before the range check, so it is the one
// driver call expected.
TEST(BufferRead, RefusesRangesWithNothingSentButThePurge) {
    struct Range {
        uint32_t top, end;
    } ranges[] = {{0, 1}, {1, 100000}, {5, 4}, {100000, 100000}, {0, 0}};
    for (const Reader &reader : kReaders)
        for (const Range &range : ranges) {
            ScriptedLink link;
            // Far too small for 100000 points, which does no harm as long as the range is refused
            // before anything is stored.
            char data[64];
            BufferDataRequest r{range.top, range.end, 0, data};
            EXPECT_EQ(reader.read(link, r, true), 5u) << reader.name << " " << range.top << ".." << range.end;
            EXPECT_EQ(link->callNames(), std::vector<std::string>{"Purge"});
            EXPECT_EQ(lastError(), std::make_pair(0, 5u));
        }
}

// Null pointers count as invalid parameters and give 5. The last call leaves out both the record
// and the selector, so neither check may rely on the other pointer being there.
TEST(BufferRead, RefusesMissingRecordBufferOrDiffSel) {
    ScriptedLink link;
    BufferDataRequest noData{1, 1, 0, nullptr};
    char data[12];
    BufferDataRequest r{1, 1, 0, data};
    EXPECT_EQ(ZDS4_GetBufferDataNormal(link.handle, 0, nullptr, true), 5u);
    EXPECT_EQ(ZDS4_GetBufferBinaryData(link.handle, 0, &noData, true), 5u);
    EXPECT_EQ(ZDS4_GetBufferDataRapid(link.handle, 0, &r, nullptr, true), 5u);
    EXPECT_EQ(ZDS4_GetBufferDataRapid(link.handle, 0, nullptr, nullptr, true), 5u);
    EXPECT_EQ(link->count("Write"), 0u);
}

// Unlike a bad range, a bad output index is refused before the purge and before the tag is set.
// Hence the empty call list and the surviving tag.
TEST(BufferRead, OutputIndexTwoCallsNoDriverAndKeepsTheTag) {
    TraceCapture traces;
    const int32_t diffSel = 0;
    struct Case {
        std::function<uint32_t(ZDS4_HANDLE, BufferDataRequest *)> call;
        std::string text;
    } cases[] = {
        {[](ZDS4_HANDLE h, BufferDataRequest *r) { return ZDS4_GetBufferDataNormal(h, 2, r, true); },
         "ZDS4_GetBufferDataNormal), <ERROR : Invalid Parameter>\n"},
        {[](ZDS4_HANDLE h, BufferDataRequest *r) { return ZDS4_GetBufferBinaryData(h, 2, r, true); },
         "ZDS4_GetBufferBinaryData), <ERROR : Invalid Parameter>\n"},
        {[&](ZDS4_HANDLE h, BufferDataRequest *r) { return ZDS4_GetBufferDataRapid(h, 2, r, &diffSel, true); },
         "ZDS4_GetBufferDataRapid), <ERROR : Invalid Parameter>\n"},
    };
    for (const Case &c : cases) {
        ScriptedLink link;
        // A tag from an earlier call, so that an overwritten one can be told from one left alone.
        setFunctionTag("Earlier");
        char data[12];
        BufferDataRequest r{1, 1, 0, data};
        EXPECT_EQ(c.call(link.handle, &r), 5u);
        EXPECT_TRUE(link->calls().empty());
        EXPECT_TRUE(traces.contains(c.text)) << c.text;
        char tag[kFunctionTagSize];
        copyFunctionTag(tag);
        EXPECT_STREQ(tag, "Earlier");
    }
}

TEST(BufferRead, SendFailuresAndShortWrites) {
    struct Case {
        Read read;
        const char *failedText;
    } cases[] = {
        {normal, "ZDS4_GetBufferDataNormal(), <ERROR : Send faiiled>\n"},
        {binary, "ZDS4_GetBufferBinaryData(), <ERROR : Send faiiled>\n"},
        {rapid, "ZDS4_GetBufferDataRapid(), <ERROR : Send failed>\n"},
    };
    for (const Case &c : cases) {
        TraceCapture traces;
        ScriptedLink link;
        char data[12];
        BufferDataRequest r{1, 1, 0, data};
        // The driver's own status, 4, comes back as the result of the call.
        link->failOn("Write", 4);
        EXPECT_EQ(c.read(link, r, true), 4u);
        EXPECT_TRUE(traces.contains(c.failedText)) << c.failedText;
        // The frame has 21 characters: 7 of head and mnemonic, 1 target, 10 for the range, 2 for
        // the BCC and the CR. Twenty written is thus one too few. The call gives 6 and must not go
        // on to wait for a reply.
        link->shortWrite(20);
        EXPECT_EQ(c.read(link, r, true), 6u);
        EXPECT_EQ(link->readsAfterLastWrite(), 0u);
    }
}

// Normal replies: what comes back and what the call makes of it.
TEST(NormalRead, ChecksTheWholeReplyBeforeCopying) {
    const std::string texts = measurementTexts(12);
    std::string tenthBad = texts;
    // The replacement has 11 characters like the value it displaces, at offset 99. Length and BCC
    // stay right, so only a check of the value's own format can refuse the reply. Nine good values
    // come before it and must not be copied either.
    tenthBad.replace(9 * 11, 11, "+12.3456789");
    struct Case {
        const char *what;
        std::string reply;
        bool bcc;
        uint32_t result;
        int32_t controllerError;
    } cases[] = {
        {"valid", sealed("%EE$RLA" + texts), true, 0, 0},
        {"valid, no BCC", sealed("%EE$RLA" + texts, false), false, 0, 0},
        {"one short", sealed("%EE$RLA" + texts.substr(1)), true, 6, 0},
        {"one long", sealed("%EE$RLA" + texts + "0"), true, 6, 0},
        {"wrong BCC", "%EE$RLA" + texts + "00\r", true, 6, 0},
        {"** against the flag", sealed("%EE$RLA" + texts, false), true, 6, 0},
        {"BCC where ** is due", sealed("%EE$RLA" + texts), false, 6, 0},
        {"tenth value malformed", sealed("%EE$RLA" + tenthBad), true, 6, 0},
        {"error reply", "%EE!1F**\r", true, 4, 31},
        {"error reply, code not hexadecimal", "%EE!G1**\r", true, 4, -1},
        {"neither normal nor error", sealed("%EE#RLA" + texts), true, 6, 0},
        {"never completes", "%EE$RLA+000.0", true, 6, 0},
    };
    for (const Case &c : cases) {
        ScriptedLink link;
        link->respond(c.reply);
        // One character more than the 132 that twelve values need. The last x must survive a
        // successful read, which shows that no NUL or other byte is written past the data.
        std::string data(12 * 11 + 1, 'x');
        // Points 101 to 112 make twelve values. DataSize starts at 77 and must stay so, whether
        // the call succeeds or fails.
        BufferDataRequest r{101, 112, 77, data.data()};
        EXPECT_EQ(ZDS4_GetBufferDataNormal(link.handle, 0, &r, c.bcc), c.result) << c.what;
        // Only an error reply sets the controller code: "1F" is read as hexadecimal 31, and "G1",
        // which is no hexadecimal number, gives -1. Other failures leave it at 0.
        EXPECT_EQ(lastError(), std::make_pair(c.controllerError, c.result)) << c.what;
        EXPECT_EQ(r.DataSize, 77u) << c.what;
        if (c.result == 0)
            EXPECT_EQ(data, texts + "x") << c.what;
        else
            EXPECT_EQ(data, std::string(data.size(), 'x')) << c.what;
    }
}

// Numbers in the trace count from 1 within the reply, although the request starts at point 10.
// Each value is a separate trace call; a line ends after the fourth value and after the last one.
TEST(NormalRead, TracesTheValuesFourToALine) {
    const std::string texts = measurementTexts(5);
    TraceCapture traces;
    ScriptedLink link;
    link->respond(sealed("%EE$RLA" + texts));
    char data[55];
    BufferDataRequest r{10, 14, 0, data};
    ASSERT_EQ(ZDS4_GetBufferDataNormal(link.handle, 0, &r, true), 0u);
    const std::vector<std::string> expected = {
        "*** ZDS4_GetBufferDataNormal() ***\n",
        "Get Buffering Data(No.1) = +000.000001,",
        "(No.2) = +000.000002,",
        "(No.3) = +000.000003,",
        "(No.4) = +000.000004\n",
        "Get Buffering Data(No.5) = +000.000005\n",
        "ZDS4_GetBufferDataNormal(), <Normal Complete>\n",
    };
    EXPECT_EQ(traces.lines(), expected);
}

TEST(NormalRead, ReadsTheFullRange) {
    const std::string texts = measurementTexts(99999);
    ScriptedLink link;
    // The reply has over a million characters, so the log of single reads is switched off.
    link->recordReads(false);
    link->respond(sealed("%EE$RLA" + texts));
    std::string data(texts.size(), 'x');
    BufferDataRequest r{1, 99999, 0, data.data()};
    ASSERT_EQ(ZDS4_GetBufferDataNormal(link.handle, 0, &r, true), 0u);
    // Compared as a bool, so that a failure does not print two strings of a million characters.
    EXPECT_TRUE(data == texts);
}

// Takes int values because constants such as 0xFF may not fit a char and would be refused in a
// braced list. Appending one at a time also keeps zero bytes, at which a string built from a plain
// literal would stop.
std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// Values are four bytes each, high byte first, in millionths: 00 0B C6 14 is 771604. Since a value
// may contain a CR, the end of a normal reply is known only from its length, here 7 + 12 + 3 = 22
// bytes. An error reply is shorter and must be recognised by its head, or the call would wait for
// bytes that never come.
TEST(BinaryRead, ReadsByCountAndStopsEarlyOnlyForAnErrorReply) {
    // 0.771604, a value holding CR, and -1 millionth.
    const std::string values = bytesOf({0x00, 0x0B, 0xC6, 0x14, 0x00, 0x00, 0x0D, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF});
    struct Case {
        const char *what;
        std::string reply;
        bool bcc;
        uint32_t result;
        int32_t controllerError;
    } cases[] = {
        {"valid, CR inside", sealed("%EE$RLC" + values), true, 0, 0},
        {"valid, no BCC", sealed("%EE$RLC" + values, false), false, 0, 0},
        {"wrong BCC", "%EE$RLC" + values + "00\r", true, 6, 0},
        {"no CR at the end", unterminated(sealed("%EE$RLC" + values)), true, 6, 0},
        {"no CR at the end, no BCC", unterminated(sealed("%EE$RLC" + values, false)), false, 6, 0},
        {"** against the flag", sealed("%EE$RLC" + values, false), true, 6, 0},
        {"error reply far shorter", "%EE!1F**\r", true, 4, 31},
        {"neither normal nor error", sealed("%EEXRLC" + values), true, 6, 0},
        {"one short: waits, then times out", sealed("%EE$RLC" + values.substr(1)), true, 6, 0},
        {"error head, then silence", "%EE!", true, 6, 0},
    };
    for (const Case &c : cases) {
        ScriptedLink link;
        link->respond(c.reply);
        // Twelve bytes of data and one guard byte; a failed call must leave the whole string
        // unchanged.
        std::string data(13, 'x');
        BufferDataRequest r{1, 3, 77, data.data()};
        EXPECT_EQ(ZDS4_GetBufferBinaryData(link.handle, 0, &r, c.bcc), c.result) << c.what;
        EXPECT_EQ(lastError(), std::make_pair(c.controllerError, c.result)) << c.what;
        EXPECT_EQ(r.DataSize, 77u) << c.what;
        EXPECT_EQ(data, c.result == 0 ? values + "x" : std::string(13, 'x')) << c.what;
    }
}

TEST(BinaryRead, AFailedReadIsTracedWithItsOwnSpelling) {
    TraceCapture traces;
    ScriptedLink link;
    // A normal head leads the call on to wait for data, so the failing Read comes in the middle of
    // a reply.
    link->respond("%EE$");
    link->failOn("Read", 4, 2);
    char data[4];
    BufferDataRequest r{1, 1, 0, data};
    EXPECT_EQ(ZDS4_GetBufferBinaryData(link.handle, 0, &r, true), 4u);
    EXPECT_TRUE(traces.contains("ZDS4_GetBufferBinaryData(), <ERROR : Receive faiiled>\n"));
}

TEST(BinaryRead, ReadsTheFullRange) {
    // Two of every three bytes stay CR, so a read that stopped at a CR would end almost at once.
    // The rest vary, which lets misplaced data show up.
    std::string values(4 * 99999, '\r');
    for (size_t i = 0; i < values.size(); i += 3)
        values[i] = static_cast<char>(i);
    ScriptedLink link;
    link->recordReads(false);
    link->respond(sealed("%EE$RLC" + values));
    std::string data(values.size(), 'x');
    BufferDataRequest r{1, 99999, 0, data.data()};
    ASSERT_EQ(ZDS4_GetBufferBinaryData(link.handle, 0, &r, true), 0u);
    EXPECT_TRUE(data == values);
}

// Every reply buffer that cannot grow ends the call with 9, on each road to
// it, and leaves the caller's record as it was.
TEST(BufferRead, ABufferThatCannotGrowGivesNine) {
    // 162 normal or limit texts make a reply of 7 x 256 characters, read into
    // a buffer that doubles from 256: four growths, the last one with room for
    // the NUL after it.
    constexpr uint32_t n = 162;
    // The length follows from 7 characters of head, 162 x 11 of values, 2 of BCC and the CR: 1792,
    // or 7 x 256.
    const std::string texts = measurementTexts(n);
    std::string ones;
    // One "+1" for each of the 161 points after the first, whose value is given in full.
    for (uint32_t k = 1; k < n; ++k)
        ones += "+1";
    const std::string receiveFailed = "(), <ERROR : Receive failed>\n", shortage = "(), <ERROR : Shortage Memory>\n";
    using Call = std::function<uint32_t(ZDS4_HANDLE, char *, uint32_t *)>;
    struct Case {
        const char *name;
        std::string reply;
        Call call;
        // The number of entries is itself an expectation: it states how many growths the call
        // makes, and the loop below checks that one more would not occur.
        std::vector<std::string> traceAtEachGrowth; // the error traced when that growth fails
    } cases[] = {
        {"ZDS4_GetBufferDataNormal", sealed("%EE$RLA" + texts),
         [](ZDS4_HANDLE h, char *data, uint32_t *size) {
             BufferDataRequest r{1, n, *size, data};
             const uint32_t result = ZDS4_GetBufferDataNormal(h, 0, &r, true);
             *size = r.DataSize;
             return result;
         },
         {receiveFailed, receiveFailed, receiveFailed, receiveFailed}},
        {"ZDS4_BufferUpperLimit1Data", sealed("%EE$RHZ" + texts),
         [](ZDS4_HANDLE h, char *data, uint32_t *) {
             LimitDataRequest r{1, n, data};
             return ZDS4_BufferUpperLimit1Data(h, 0, &r, true);
         },
         {receiveFailed, receiveFailed, receiveFailed, receiveFailed}},
        {"ZDS4_BufferLowerLimit2Data", sealed("%EE$WLY"),
         [](ZDS4_HANDLE h, char *data, uint32_t *) {
             // Selector 1 makes this a write, as the WLY in its reply shows. That reply is short,
             // so a single growth is expected where the limit read above has four.
             LimitDataRequest r{1, n, data};
             return ZDS4_BufferLowerLimit2Data(h, 1, &r, true);
         },
         {receiveFailed}},
        {"ZDS4_GetBufferBinaryData", sealed("%EE$RLC" + std::string(4 * n, '\r')),
         [](ZDS4_HANDLE h, char *data, uint32_t *size) {
             BufferDataRequest r{1, n, *size, data};
             const uint32_t result = ZDS4_GetBufferBinaryData(h, 0, &r, true);
             *size = r.DataSize;
             return result;
         },
         {shortage}},
        {"ZDS4_GetBufferDataRapid", sealed("%EE$RLB+000.000001" + ones),
         [](ZDS4_HANDLE h, char *data, uint32_t *size) {
             BufferDataRequest r{1, n, *size, data};
             const int32_t diffSel = 0;
             const uint32_t result = ZDS4_GetBufferDataRapid(h, 0, &r, &diffSel, true);
             *size = r.DataSize;
             return result;
         },
         {shortage}},
    };
    for (const Case &c : cases) {
        // Room for 162 points at the largest size of twelve bytes, and one more as a guard.
        const std::string untouched(12 * n + 1, 'x');
        // Fails growth 0, then 1 and so on, each time with a new link and new data. When nth
        // passes the last expected growth nothing is left to fail, so the call must succeed and
        // the loop ends. With four entries, that is the round with nth 4.
        for (size_t nth = 0;; ++nth) {
            TraceCapture traces;
            ScriptedLink link;
            link->respond(c.reply);
            std::string data = untouched;
            // Travels into DataSize and back out for the buffer reads. The limit requests have no
            // such member, so there it stays 77 without proving anything.
            uint32_t size = 77;
            failGrowth(static_cast<int>(nth));
            const uint32_t result = c.call(link.handle, data.data(), &size);
            // Disarmed right after the call, so that a failure not reached, as in the last round,
            // is not left waiting for later calls.
            failGrowth(-1);
            if (nth == c.traceAtEachGrowth.size()) {
                EXPECT_EQ(result, 0u) << c.name << ": every growth is accounted for";
                break;
            }
            EXPECT_EQ(result, 9u) << c.name << " growth " << nth;
            // The shortage must also be kept as the last result; a null pointer is accepted when
            // the controller code is not wanted.
            EXPECT_EQ(ZDS4_GetLastError(nullptr), 9u) << c.name;
            EXPECT_TRUE(traces.contains(c.name + c.traceAtEachGrowth[nth])) << c.name << " growth " << nth;
            EXPECT_TRUE(data == untouched) << c.name << " growth " << nth;
            EXPECT_EQ(size, 77u) << c.name;
        }
    }
}

} // namespace
} // namespace zds4::test
