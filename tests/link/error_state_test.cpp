#include "link/error_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "environment.h"
#include "link/trace.h"
#include "trace_capture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zds4 {
namespace {

TEST(FunctionTag, HoldsTheLongestNameAndNoMore) {
    char tag[kFunctionTagSize];
    setFunctionTag("ZDS4_BufferSampleTriggerStoreNum");
    copyFunctionTag(tag);
    EXPECT_STREQ(tag, "ZDS4_BufferSampleTriggerStoreNum");
    setFunctionTag("ZDS4_BufferSampleTriggerStoreNumAndMore");
    copyFunctionTag(tag);
    EXPECT_STREQ(tag, "ZDS4_BufferSampleTriggerStoreNum");
    setFunctionTag("SysMemCopy");
    copyFunctionTag(tag);
    EXPECT_STREQ(tag, "SysMemCopy");
}

TEST(Trace, TaggedTextsCarryTheTag) {
    test::TraceCapture capture;
    setFunctionTag("ZDS4_HeadSetupMode");
    ZDS4_TRACE_TAGGED("%s(), <ERROR : Send failed>\n");
    ZDS4_TRACE_TAGGED("*** %s() *** <Normal Complete> Get Data=%s\n", "00001");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "ZDS4_HeadSetupMode(), <ERROR : Send failed>\n");
    EXPECT_EQ(capture.lines()[1], "*** ZDS4_HeadSetupMode() *** <Normal Complete> Get Data=00001\n");
}

TEST(Trace, LongTextsArriveWhole) {
    test::TraceCapture capture;
    const std::string reply(100000, 'x');
    trace("<Receive Command : %s>\n", reply.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].size(), reply.size() + 21);
}

TEST(Trace, DiscardedByDefaultAndSentToStderrOnRequest) {
    test::unsetEnv("ZDS4_TRACE");
    setTraceSink(nullptr);
    EXPECT_FALSE(traceEnabled());
    testing::internal::CaptureStderr();
    trace("hidden\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    test::setEnv("ZDS4_TRACE", "stderr");
    setTraceSink(nullptr);
    testing::internal::CaptureStderr();
    trace("shown %d\n", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown 1\n");
    test::unsetEnv("ZDS4_TRACE");
    setTraceSink(nullptr);
}

#ifndef _WIN32 // the programs that read the channel back are POSIX ones
// The channel a program reads back gets each reason's code before the text, whose words stay
// as every other sink receives them; the front ends read the code, never the words.
TEST(Trace, ReasonsCarryTheirCodeOnTheChannelProgramsRead) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int readEnd = ::fcntl(pipeEnds[0], F_DUPFD_CLOEXEC, 3), writeEnd = ::fcntl(pipeEnds[1], F_DUPFD_CLOEXEC, 3);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    test::setEnv("ZDS4_TRACE", ("fd:" + std::to_string(writeEnd)).c_str());
    setTraceSink(nullptr);
    setFunctionTag("ZDS4_HeadSetupMode");
    ZDS4_TRACE_REASON(protocol::TraceReason::SendFailed);
    ZDS4_TRACE_TAGGED("%s(), <Normal Complete>\n");
    test::unsetEnv("ZDS4_TRACE");
    setTraceSink(nullptr);
    ::close(writeEnd);
    std::string channel;
    char chunk[256];
    for (ssize_t n; (n = ::read(readEnd, chunk, sizeof chunk)) > 0;)
        channel.append(chunk, static_cast<size_t>(n));
    ::close(readEnd);
    EXPECT_EQ(channel, "[send-failed] ZDS4_HeadSetupMode(), <ERROR : Send failed>\n"
                       "ZDS4_HeadSetupMode(), <Normal Complete>\n");
    const std::vector<protocol::TraceLine> lines = protocol::traceLines(channel);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].reason, protocol::TraceReason::SendFailed);
    EXPECT_EQ(lines[0].text, "ZDS4_HeadSetupMode(), <ERROR : Send failed>");
    EXPECT_EQ(protocol::traceFields(protocol::traceText(lines[0].reason), lines[0].text),
              std::vector<std::string_view>{"ZDS4_HeadSetupMode"});

    test::TraceCapture capture;
    ZDS4_TRACE_REASON(protocol::TraceReason::Request, "%EE#RMM1**\r");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "ZDS4_HeadSetupMode(), <Send Command : %EE#RMM1**\r>\n");
}

#endif

} // namespace
} // namespace zds4
