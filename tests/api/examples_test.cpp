// Frames that particular calls must produce, byte for byte, the memory copy's
// three steps and where it stops.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame_text.h"
#include "ZDS4_DLL.h"
#include "link/error_state.h"
#include "scripted_device.h"
#include "trace_capture.h"

namespace zds4::test {
namespace {

// Gives back a string of its own, so a later API call cannot change a tag already fetched.
std::string currentTag() {
    char tag[kFunctionTagSize];
    copyFunctionTag(tag);
    return tag;
}

// One call, the reply it is given and the single frame it must send. The body of call sets any
// input value just before use, so the cases can share the variables u, d and l.
struct FrameCase {
    const char *what;
    std::function<uint32_t(ZDS4_HANDLE)> call;
    std::string reply;
    std::string frame;
};

TEST(ApiFrames, MatchTheWorkedExamples) {
    uint32_t u = 0;
    // Real values are rounded to six decimals first and, on some rows, then cut to three. So
    // 1.2345678 becomes 1.234568 and goes out as +001.234000, while 1.2349996 becomes 1.235000 and
    // goes out as +001.235000. Cutting first would turn the second into 1.234.
    double d = 0;
    int32_t l = 0;
    // A request is %EE#, a three-letter mnemonic, a target digit, the value if there is one, two
    // check characters and a carriage return. In %EE#WMM10000151 the target is 1, the value 00001
    // and the check 51, the exclusive or of all bytes before it in hexadecimal. When the last
    // argument is false, ** takes the place of the check. Index 0 and 1 give targets 1 and 2 in
    // the Head calls, 3 and 4 in the Out calls.
    const FrameCase cases[] = {
        {"head B read, no BCC", [&](ZDS4_HANDLE h) { return ZDS4_HeadSetupMode(h, 1, 0, &u, false); },
         "%EE$RMM00001**\r", "%EE#RMM2**\r"},
        {"head A write 1", [&](ZDS4_HANDLE h) { u = 1; return ZDS4_HeadSetupMode(h, 0, 1, &u, true); },
         "%EE$WMM56\r", "%EE#WMM10000151\r"},
        {"calibration value 950", [&](ZDS4_HANDLE h) { d = 950; return ZDS4_HeadCalibMeasureValueA(h, 0, 1, &d, false); },
         "%EE$WCA**\r", "%EE#WCA1+950.000000**\r"},
        {"calibration -950", [&](ZDS4_HANDLE h) { d = -950; return ZDS4_HeadCalibCorrectValueB(h, 0, 1, &d, false); },
         "%EE$WHB**\r", "%EE#WHB1-950.000000**\r"},
        {"calibration command 4", [&](ZDS4_HANDLE h) { u = 4; return ZDS4_ExecCaliburation(h, 0, 1, &u, false); },
         "%EE$WCE**\r", "%EE#WCE100004**\r"},
        {"alarm delay 65535", [&](ZDS4_HANDLE h) { u = 65535; return ZDS4_HeadAlarmDelayTimes(h, 0, 1, &u, false); },
         "%EE$WHC**\r", "%EE#WHC165535**\r"},
        {"OUT2 read", [&](ZDS4_HANDLE h) { return ZDS4_OutPattern(h, 1, 0, &u, false); },
         "%EE$ROS00000**\r", "%EE#ROS4**\r"},
        {"scaling command by value", [&](ZDS4_HANDLE h) { return ZDS4_ExecAnalogScaling(h, 0, 1, 2, true); },
         normalReply("", true), "%EE#WAS30000242\r"},
        {"voltage 5", [&](ZDS4_HANDLE h) { d = 5; return ZDS4_OutScalingVoltageValueA(h, 0, 1, &d, false); },
         "%EE$WVH**\r", "%EE#WVH3+005.000000**\r"},
        {"three decimals, cut", [&](ZDS4_HANDLE h) { d = 1.2345678; return ZDS4_OutScalingVoltageValueB(h, 0, 1, &d, false); },
         "%EE$WVL**\r", "%EE#WVL3+001.234000**\r"},
        {"three decimals after rounding", [&](ZDS4_HANDLE h) { d = 1.2349996; return ZDS4_OutScalingVoltageValueB(h, 0, 1, &d, false); },
         "%EE$WVL**\r", "%EE#WVL3+001.235000**\r"},
        {"six decimals", [&](ZDS4_HANDLE h) { d = 1.2345678; return ZDS4_OutScalingMeasureValueB(h, 0, 1, &d, false); },
         "%EE$WAL**\r", "%EE#WAL3+001.234568**\r"},
        {"fixed value -10.8", [&](ZDS4_HANDLE h) { d = -10.8; return ZDS4_OutFixedValueInput(h, 0, 1, &d, false); },
         "%EE$WFM**\r", "%EE#WFM3-010.800000**\r"},
        {"alarm state of OUT2", [&](ZDS4_HANDLE h) { return ZDS4_GetAlarmState(h, 1, &u, false); },
         "%EE$ROA00007**\r", "%EE#ROA4**\r"},
        {"both outputs", [&](ZDS4_HANDLE h) { char r[34]; return ZDS4_GetOutAll(h, r, true); },
         normalReply("+001.000000000000-002.000000000000", true), request("RMB", '5', "", true)},
        {"sampling cycle read", [&](ZDS4_HANDLE h) { return ZDS4_CmnSamplingCycle(h, 0, &u, false); },
         "%EE$RSP00000**\r", "%EE#RSP5**\r"},
        {"off delay on common", [&](ZDS4_HANDLE h) { return ZDS4_CmnOffDaley(h, 0, &u, false); },
         "%EE$ROF00000**\r", "%EE#ROF5**\r"},
        {"output mode on system", [&](ZDS4_HANDLE h) { return ZDS4_SysRs232cOutMode(h, 0, &u, false); },
         "%EE$RSD00000**\r", "%EE#RSD0**\r"},
        {"store 10000 points", [&](ZDS4_HANDLE h) { u = 10000; return ZDS4_BufferStoreNum(h, 1, &u, false); },
         "%EE$WBC**\r", "%EE#WBC510000**\r"},
        {"start buffering", [&](ZDS4_HANDLE h) { u = 1; return ZDS4_ExecBuffering(h, 1, &u, false); },
         "%EE$WBS**\r", "%EE#WBS000001**\r"},
        {"judge count of OUT1", [&](ZDS4_HANDLE h) { return ZDS4_GetUpperLimit1JudgeCount(h, 0, &u, true); },
         normalReply("00000", true), "%EE#RRA374\r"},
        {"trigger delay 0", [&](ZDS4_HANDLE h) { l = 0; return ZDS4_BufferTriggerDelay(h, 1, &l, false); },
         "%EE$WTL**\r", "%EE#WTL5+0000000000**\r"},
        {"trigger delay of OUT1", [&](ZDS4_HANDLE h) { l = 10000000; return ZDS4_OutTriggerDelay(h, 0, 1, &l, false); },
         "%EE$WDL**\r", "%EE#WDL3+0010000000**\r"},
    };
    for (const FrameCase &c : cases) {
        // A fresh link for each case, so frames() holds only what this call sent and an extra or
        // repeated frame fails the comparison.
        ScriptedLink link;
        link->respond(c.reply);
        EXPECT_EQ(c.call(link.handle), 0u) << c.what;
        EXPECT_EQ(link->frames(), std::vector<std::string>{c.frame}) << c.what;
    }
}

// 1.234567 lies within every writable real row; only the voltage and analogue
// output rows send just three fraction digits.
TEST(ApiFrames, RealWritesCutToThreeDecimalsOnlyOnTheVoltageAndAnalogueRows) {
    using RealSetter = uint32_t(ZDS4_CALL *)(ZDS4_HANDLE, uint32_t, uint32_t, double *, bool);
    // The functions share one signature, so one table of pointers can drive them all.
    // threeDecimals says whether the row cuts its value.
    const struct {
        const char *name;
        RealSetter call;
        const char *mnemonic;
        bool threeDecimals;
    } cases[] = {
        {"ZDS4_HeadCalibMeasureValueA", ZDS4_HeadCalibMeasureValueA, "WCA", false},
        {"ZDS4_HeadCalibCorrectValueA", ZDS4_HeadCalibCorrectValueA, "WHA", false},
        {"ZDS4_HeadCalibMeasureValueB", ZDS4_HeadCalibMeasureValueB, "WCB", false},
        {"ZDS4_HeadCalibCorrectValueB", ZDS4_HeadCalibCorrectValueB, "WHB", false},
        {"ZDS4_OutReflectionRate", ZDS4_OutReflectionRate, "WGR", false},
        {"ZDS4_OutInnerTriggerLevel", ZDS4_OutInnerTriggerLevel, "WIL", false},
        {"ZDS4_OutInnerTriggerHis", ZDS4_OutInnerTriggerHis, "WIH", false},
        {"ZDS4_OutOffsetInput", ZDS4_OutOffsetInput, "WML", false},
        {"ZDS4_OutDecisionMax", ZDS4_OutDecisionMax, "WHL", false},
        {"ZDS4_OutDecisionMin", ZDS4_OutDecisionMin, "WLL", false},
        {"ZDS4_OutDecisionHisMax", ZDS4_OutDecisionHisMax, "WEH", false},
        {"ZDS4_OutDecisionHisMin", ZDS4_OutDecisionHisMin, "WEL", false},
        {"ZDS4_OutScalingMeasureValueA", ZDS4_OutScalingMeasureValueA, "WAH", false},
        {"ZDS4_OutScalingVoltageValueA", ZDS4_OutScalingVoltageValueA, "WVH", true},
        {"ZDS4_OutScalingMeasureValueB", ZDS4_OutScalingMeasureValueB, "WAL", false},
        {"ZDS4_OutScalingVoltageValueB", ZDS4_OutScalingVoltageValueB, "WVL", true},
        {"ZDS4_OutFixedValueInput", ZDS4_OutFixedValueInput, "WFM", true},
        {"ZDS4_OutAnalogOutOnUnfixed", ZDS4_OutAnalogOutOnUnfixed, "WDA", true},
        {"ZDS4_OutSpan", ZDS4_OutSpan, "WMK", false},
    };
    for (const auto &c : cases) {
        ScriptedLink link;
        link->respond(normalReply("", false));
        // Has exactly six decimals, so rounding leaves it alone and a difference in the frame can
        // only come from the cut to three.
        double value = 1.234567;
        // The calls below pass index 0, which is target 1 for the head functions and 3 for the
        // output ones. The choice rests on the first nine characters of the name, so a row that
        // starts otherwise is taken as an output.
        const char target = std::strncmp(c.name, "ZDS4_Head", 9) == 0 ? '1' : '3';
        EXPECT_EQ(c.call(link.handle, 0, 1, &value, false), 0u) << c.name;
        EXPECT_EQ(link->frames(),
                  std::vector<std::string>{request(c.mnemonic, target, c.threeDecimals ? "+001.234000" : "+001.234567",
                                                   false)})
            << c.name;
    }
}

// The tag that ZDS4_ExecBuffering leaves is not its own name, so code that compares tags has to
// expect ZDS4_ExecBufferStoreStop.
TEST(ApiFrames, BufferingCallsItselfStoreStop) {
    ScriptedLink link;
    link->respond("%EE$WBS**\r");
    uint32_t start = 1;
    ASSERT_EQ(ZDS4_ExecBuffering(link.handle, 1, &start, false), 0u);
    EXPECT_EQ(currentTag(), "ZDS4_ExecBufferStoreStop");
}

// An error reply carries its code as two hexadecimal digits, here 1F, which is 31. The call
// returns 4 and the code is kept beside it; the good reply to the second call sets both back to 0.
TEST(ApiFrames, ErrorReplySetsThePairUntilTheNextCall) {
    ScriptedLink link;
    uint32_t value = 0;
    link->respond("%EE!1F\r");
    EXPECT_EQ(ZDS4_OutHold(link.handle, 0, 0, &value, true), 4u);
    int32_t code = 0;
    EXPECT_EQ(ZDS4_GetLastError(&code), 4u);
    EXPECT_EQ(code, 31);
    link->respond(normalReply("00001", true));
    EXPECT_EQ(ZDS4_OutHold(link.handle, 0, 0, &value, true), 0u);
    EXPECT_EQ(ZDS4_GetLastError(&code), 0u);
    EXPECT_EQ(code, 0);
}

struct CopyCase {
    const char *what;
    // Source, destination and command, in that order; each goes out in a frame of its own.
    uint8_t request[3];
    std::vector<std::string> replies;
    // In these cases 0 is success, 4 an error reply, 5 a value refused before it is sent and 6 a
    // missing reply.
    uint32_t result;
    std::vector<std::string> frames;
    std::string lastTrace;
    std::string tag;
};

TEST(MemoryCopy, WritesSourceDestinationAndCommandAndStopsAtTheFirstFailure) {
    const std::string ack = normalReply("", true);
    // Target 0, the value in five digits, then the check: source 3 gives 0, 00003 and 47.
    const std::string wsf = "%EE#WSF00000347\r", wdf = "%EE#WDF00000556\r", wcf = "%EE#WCF00000155\r";
    // Each byte is checked just before its own frame, not all of them at the start. A destination
    // of 16 is refused after the source frame has gone out, and a command of 3 after both other
    // frames, so a result of 5 does not mean that nothing was sent.
    const CopyCase cases[] = {
        {"3 to 5, command 1", {3, 5, 1}, {ack, ack, ack}, 0, {wsf, wdf, wcf}, "ZDS4_ExecMemCopy(), <Normal Complete>\n",
         "SysMemCopy"},
        {"source 16", {16, 5, 1}, {}, 5, {}, "ZDS4_ExecMemCopy(), <ERROR : SysMemCopyFrom failed>\n", "SysMemCopyFrom"},
        {"destination 16", {3, 16, 1}, {ack}, 5, {wsf}, "ZDS4_ExecMemCopy(), <ERROR : SysMemCopyTo failed>\n",
         "SysMemCopyTo"},
        {"command 3", {3, 5, 3}, {ack, ack}, 5, {wsf, wdf}, "ZDS4_ExecMemCopy(), <ERROR : SysMemCopy failed>\n",
         "SysMemCopy"},
        {"error reply to the first", {3, 5, 1}, {"%EE!07\r"}, 4, {wsf},
         "ZDS4_ExecMemCopy(), <ERROR : SysMemCopyFrom failed>\n", "SysMemCopyFrom"},
        {"no reply to the second", {3, 5, 1}, {ack}, 6, {wsf, wdf},
         "ZDS4_ExecMemCopy(), <ERROR : SysMemCopyTo failed>\n", "SysMemCopyTo"},
    };
    for (const CopyCase &c : cases) {
        ScriptedLink link;
        TraceCapture traces;
        for (const std::string &r : c.replies)
            link->respond(r);
        const uint8_t before[3] = {c.request[0], c.request[1], c.request[2]};
        EXPECT_EQ(ZDS4_ExecMemCopy(link.handle, c.request, true), c.result) << c.what;
        EXPECT_EQ(lastResult(), c.result) << c.what;
        EXPECT_EQ(link->frames(), c.frames) << c.what;
        // Has to end the test when it fails, since back() on an empty list is undefined.
        ASSERT_FALSE(traces.lines().empty()) << c.what;
        EXPECT_EQ(traces.lines().back(), c.lastTrace) << c.what;
        // The tag names the step reached last. SysMemCopy is left both by a complete copy and by a
        // refused command, so only the result tells those two apart.
        EXPECT_EQ(currentTag(), c.tag) << c.what;
        EXPECT_EQ(std::memcmp(before, c.request, 3), 0) << c.what;
    }
}

// calls() records more than frames: being empty, it shows that the null pointer is refused before
// the driver is used at all.
TEST(MemoryCopy, RefusesANullRequest) {
    ScriptedLink link;
    EXPECT_EQ(ZDS4_ExecMemCopy(link.handle, nullptr, true), 5u);
    EXPECT_TRUE(link->calls().empty());
}

TEST(MemoryCopy, EngineTracesCarryTheStepTexts) {
    ScriptedLink link;
    TraceCapture traces;
    // The three steps get the same reply, which names WSF, although the later ones send other
    // mnemonics. The copy still succeeds, so the mnemonic of a reply is not held against that of
    // the request.
    for (int i = 0; i < 3; ++i)
        link->respond("%EE$WSF**\r");
    const uint8_t request[3] = {1, 2, 0};
    ASSERT_EQ(ZDS4_ExecMemCopy(link.handle, request, false), 0u);
    EXPECT_TRUE(traces.contains("SysMemCopyFrom(), <Send Command : %EE#WSF000001**\r>\n"));
    EXPECT_TRUE(traces.contains("SysMemCopyTo(), <Send Command : %EE#WDF000002**\r>\n"));
    EXPECT_TRUE(traces.contains("*** SysMemCopy() *** <Normal Complete>\n"));
}

// The first step is acknowledged and the second is answered with 2A, hexadecimal for 42, so the
// stored code has to be the one from the second step.
TEST(MemoryCopy, ErrorReplyCodeIsThatOfTheFailingStep) {
    ScriptedLink link;
    link->respond(normalReply("", true));
    link->respond("%EE!2A\r");
    const uint8_t request[3] = {1, 2, 0};
    EXPECT_EQ(ZDS4_ExecMemCopy(link.handle, request, true), 4u);
    int32_t code = 0;
    ZDS4_GetLastError(&code);
    EXPECT_EQ(code, 42);
}

} // namespace
} // namespace zds4::test
