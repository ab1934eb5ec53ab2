// Recordings of the link: the line format, a session recorded against the
// simulated controller and replayed without it, and the failures a replay
// must reproduce or report.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ZDS4_DLL.h"
#include "environment.h"
#include "link/recording_format.h"
#include "trace_capture.h"

namespace zds4 {
namespace {

using driver::recording::Event;
using driver::recording::formatEvent;
using driver::recording::parseEvent;

// A single event goes through formatEvent and parseEvent and must come back unchanged. The reply
// holds each of the 256 byte values, so NUL, the quote, the backslash, CR and LF all have to be
// escaped. The only raw line feed allowed is the one that ends the line.
TEST(RecordingFormat, EveryByteSurvivesQuotingAndEveryFieldAParse) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    Event e;
    // The times are fractions such as 12.5 and 0.25 that a double holds exactly, so the checks
    // below can use plain equality after a trip through decimal text.
    e.seconds = 12.5;
    e.serial = "A1234";
    e.kind = "exchange";
    e.request = "%EE#RMM1**\r";
    e.reply = all;
    e.writeStatus = 0;
    e.readStatus = 4;
    e.writeMs = 0.25;
    e.firstMs = 1.5;
    e.lastMs = 2.75;
    e.waitedMs = 3;
    const std::string line = formatEvent(e);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one event, one line";
    const auto back = parseEvent(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serial, e.serial);
    EXPECT_EQ(back->request, e.request);
    EXPECT_EQ(back->reply, all);
    EXPECT_EQ(back->readStatus, 4u);
    EXPECT_EQ(back->firstMs, 1.5);
    EXPECT_EQ(back->lastMs, 2.75);
    EXPECT_EQ(back->seconds, 12.5);

    // A space separates the fields of a line and "=" separates a key from its value, so a serial
    // number holding both parses back only if the writer protects it.
    Event odd;
    odd.serial = "with space=";
    odd.kind = "open";
    odd.status = 3;
    const auto oddBack = parseEvent(formatEvent(odd));
    ASSERT_TRUE(oddBack);
    EXPECT_EQ(oddBack->serial, odd.serial);
    EXPECT_EQ(oddBack->status, 3u);
}

TEST(RecordingFormat, CommentsAndBrokenLinesAreNoEvents) {
    // Each line breaks one rule: times are finite, not negative and not absurdly large, the kind
    // is a known one, quotes are closed, escapes are known and "\x" takes two digits. A status has
    // to fit 32 bits, and 4294967296 is one more than the largest that does.
    for (const char *line : {"# zds4 link recording, format 1", "", "x SIM1 open status=0", "1 SIM1 jump status=0",
                             "1 SIM1 exchange request=\"unterminated", "1 SIM1 exchange request=\"\\q\"",
                             "1 SIM1 open status=-1", "1 SIM1 exchange reply=\"\\x4\"", "1 SIM1 open status=nan",
                             "1 SIM1 open status=4294967296", "1e300 SIM1 open status=0", "inf SIM1 open status=0",
                             "-1 SIM1 open status=0", "1 SIM1 exchange write_ms=nan", "1 SIM1 exchange first_ms=1e300",
                             "1 SIM1 exchange last_ms=-0.5", "1 SIM1 exchange waited_ms=inf"})
        EXPECT_FALSE(parseEvent(line)) << line;
    EXPECT_TRUE(parseEvent("1 SIM1 exchange request=\"\" later_key=7 reply=\"x\"")) << "unknown keys are passed over";
}

class Recordings : public ::testing::Test {
protected:
    void SetUp() override {
        test::unsetEnv("ZDS4_PORTS");
        test::unsetEnv("ZDS4_REPLAY");
        test::unsetEnv("ZDS4_RECORD");
        test::unsetEnv("ZDS4_REPLAY_TIMING");
        // The process id and the test name keep test programs running side by side from sharing a
        // recording.
        path_ = ::testing::TempDir() + "zds4_recording_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::remove(path_.c_str());
    }
    void TearDown() override {
        test::unsetEnv("ZDS4_REPLAY");
        test::unsetEnv("ZDS4_RECORD");
        test::unsetEnv("ZDS4_SIMULATOR");
        std::remove(path_.c_str());
    }

    // The last controller of the device list, which a replay lists after every other.
    static ZDS4_HANDLE openLast() {
        // With an empty list, count - 1 would wrap to 4294967295, an index no list has. The checks
        // are EXPECT because ASSERT can't be used in a function that returns a value.
        uint32_t count = 0;
        EXPECT_EQ(ZDS4_GetCount(&count), 0u);
        ZDS4_HANDLE h = nullptr;
        EXPECT_EQ(ZDS4_OpenByIndex(count - 1, &h), 0u);
        return h;
    }
    // A failed ASSERT leaves only this helper, so the calling test would go on with its old
    // time-outs.
    static void shortTimeouts(ZDS4_HANDLE h, uint32_t ms) {
        ZDS4_MaintenanceLink link{h, nullptr};
        ZDS4_MaintenanceRequest request{0x54050607, ms, ms};
        ASSERT_EQ(ZDS4_Maintenance(0x4D41494E, &link, nullptr, nullptr, &request), 0u);
    }
    // Reads in binary mode so that the bytes are compared as written; a file that can't be opened
    // gives an empty string.
    std::string text() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // replay opens it.
    void write(const std::string &text) const { std::ofstream(path_, std::ios::binary) << text; }

    std::string path_;
};

// What the session below reads: a setting, a written value read back, and a binary upload.
struct Session {
    uint32_t mode = 0;
    int32_t delay = 0;
    // Holds the upload's result and the last error code as "result/code", which lets one
    // comparison cover both.
    std::string points;
};

// Recording and replay both run this function, because a replay compares each request with the
// recorded one: the calls, their order and their arguments have to be the same both times.
Session runSession(ZDS4_HANDLE h) {
    Session s;
    uint32_t v = 1;
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_WRITE, &v, true), 0u);
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &s.mode, true), 0u);
    int32_t delay = 2500;
    EXPECT_EQ(ZDS4_OutTriggerDelay(h, 1, ZDS4_WRITE, &delay, false), 0u);
    EXPECT_EQ(ZDS4_OutTriggerDelay(h, 1, ZDS4_READ, &s.delay, false), 0u);
    char data[4 * 20] = {};
    BufferDataRequest request{1, 20, 0, data};
    // Nothing buffered yet: the controller refuses, and that refusal is recorded too.
    const uint32_t result = ZDS4_GetBufferBinaryData(h, 0, &request, true);
    // Fetched straight after the refused upload, so that the code belongs to that call.
    int32_t code = 0;
    ZDS4_GetLastError(&code);
    s.points = std::to_string(result) + "/" + std::to_string(code);
    return s;
}

TEST_F(Recordings, ASessionReplaysWithoutTheControllerAndOneChangedRequestIsNamed) {
    test::setEnv("ZDS4_SIMULATOR", "1");
    test::setEnv("ZDS4_RECORD", path_.c_str());
    ZDS4_HANDLE h = openLast();
    const Session recorded = runSession(h);
    EXPECT_EQ(ZDS4_Close(h), 0u);
    test::unsetEnv("ZDS4_RECORD");
    // Both values differ from the zeros a Session starts with, so the later comparison can't pass
    // on two untouched structs.
    EXPECT_EQ(recorded.mode, 1u);
    EXPECT_EQ(recorded.delay, 2500);
    const std::string recording = text();
    EXPECT_NE(recording.find(" SIM00001 open status=0\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("request=\"%EE#RMM1"), std::string::npos) << recording;

    // The simulator is switched off before counting; otherwise its controller could stand in the
    // list beside the recorded one.
    test::setEnv("ZDS4_SIMULATOR", "0");
    test::setEnv("ZDS4_REPLAY", path_.c_str());
    char serial[32] = {};
    uint32_t count = 0;
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    ASSERT_EQ(count, 1u) << "the recording's one controller, and no simulated one";
    ASSERT_EQ(ZDS4_GetSerialNumber(0, serial), 0u);
    EXPECT_STREQ(serial, "SIM00001");
    h = openLast();
    const Session replayed = runSession(h);
    EXPECT_EQ(ZDS4_Close(h), 0u);
    EXPECT_EQ(replayed.mode, recorded.mode);
    EXPECT_EQ(replayed.delay, recorded.delay);
    EXPECT_EQ(replayed.points, recorded.points) << "an error reply replays as that error";

    // The same recording again, in a new path so the replay starts at its beginning: head B asked for instead of A.
    test::setEnv("ZDS4_REPLAY", (path_ + "x").c_str());
    // The copy has to be on disk before openLast lists the devices.
    std::ofstream(path_ + "x", std::ios::binary) << recording;
    test::TraceCapture trace;
    h = openLast();
    // A request that waited for its reply would take about 200 ms, so the 100 ms limit below tells
    // a refusal from a time-out.
    shortTimeouts(h, 200);
    uint32_t v = 1;
    // This request matches the recording, which leaves the next one as the first to differ.
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_WRITE, &v, true), 0u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 1, ZDS4_READ, &v, true), ZDS4_RESULT_CONTROLLER_ERROR);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "refused at once, no time-out";
    EXPECT_EQ(ZDS4_Close(h), 0u);
    std::remove((path_ + "x").c_str());
    bool named = false;
    // Byte positions count from 1: in "%EE#RMM1" the head digit is the eighth character, recorded
    // as "1" for head A and sent as "2" for head B.
    for (const std::string &line : trace.lines())
        named = named || line.find("the request differs at byte 8: recorded \"1\" (0x31), sent \"2\" (0x32)") !=
                             std::string::npos;
    EXPECT_TRUE(named) << "the trace names the first differing byte";
}

TEST_F(Recordings, SilenceCutRepliesAndFailedOpensReplayAsTheyHappened) {
    // The doubled backslash puts the two characters "\r" into the file, and the parser turns them
    // into a carriage return. The three exchanges carry the same request and differ only in the
    // outcome, so the three equal calls below meet them in file order.
    write("# hand-made\n"
          "0.1 BAD open status=3\n"
          "0.2 CUT open status=0\n"
          "0.3 CUT exchange request=\"%EE#RMM1**\\r\" write=0 reply=\"\" read=0 write_ms=0.01 waited_ms=10000\n"
          "0.4 CUT exchange request=\"%EE#RMM1**\\r\" write=0 reply=\"%EE$RMM00\" read=4 write_ms=0.01 first_ms=1 last_ms=2 waited_ms=2\n"
          "0.5 CUT exchange request=\"%EE#RMM1**\\r\" write=0 reply=\"%EE!06**\\r\" read=0 write_ms=0.01 first_ms=1 last_ms=1 waited_ms=1\n"
          "0.6 CUT close status=0\n");
    test::setEnv("ZDS4_REPLAY", path_.c_str());
    ZDS4_HANDLE h = nullptr;
    EXPECT_EQ(ZDS4_Open(&h, "BAD"), 3u) << "the recorded open status";
    ASSERT_EQ(ZDS4_Open(&h, "CUT"), 0u);
    // The recorded silence lasted 10000 ms. The replay waits for the time-out set here instead,
    // and the check below allows 10 ms of slack under 300.
    shortTimeouts(h, 300);
    uint32_t v = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &v, false), ZDS4_RESULT_INVALID_TRANSFER);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290)) << "silence lasts the time-out";
    // The second exchange's reply, "%EE$RMM00", stops before its "**" and carriage return, and its
    // read=4 becomes the call's result.
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &v, false), 4u) << "the cut reply's driver status";
    // The third reply is complete but is an error reply: the 06 in "%EE!06**" comes back as last
    // error code 6.
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &v, false), ZDS4_RESULT_CONTROLLER_ERROR);
    int32_t code = 0;
    ZDS4_GetLastError(&code);
    EXPECT_EQ(code, 6);
    EXPECT_EQ(ZDS4_Close(h), 0u);
}

} // namespace
} // namespace zds4
