#include "link/error_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "environment.h"
#include "link/trace.h"
#include "trace_capture.h"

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

} // namespace
} // namespace zds4
