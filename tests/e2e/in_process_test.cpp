// Scenarios through the exported functions against the in-process simulator:
// connection, memory, measurement, a full buffering cycle and the fault cases.
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace zds4::e2e {
namespace {

using sim::ErrorCode;
using sim::Fault;

// Needs no fixture, as it chooses the number of simulated devices itself and opens them by name
// and by index. It counts on SIM00003 still having its initial setup mode.
TEST(SimulatedDevices, AppearInTheDeviceListAndOpenLikePorts) {
    test::setEnv("ZDS4_SIMULATOR", "3");
    test::unsetEnv("ZDS4_PORTS");
    uint32_t count = 0;
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    ASSERT_GE(count, 3u);
    char serial[256];
    for (uint32_t i = 0; i < 3; ++i) {
        // The simulated devices stand at the end of the list, after real ports if there are some.
        // With a count of 5 the indexes are 2, 3 and 4.
        ASSERT_EQ(ZDS4_GetSerialNumber(count - 3 + i, serial), 0u);
        EXPECT_EQ(std::string(serial), "SIM0000" + std::to_string(i + 1));
    }
    ZDS4_HANDLE a = nullptr, b = nullptr, again = nullptr;
    ASSERT_EQ(ZDS4_Open(&a, "SIM00002"), 0u);
    // The last index is SIM00003, a different device from a.
    ASSERT_EQ(ZDS4_OpenByIndex(count - 1, &b), 0u);
    EXPECT_NE(ZDS4_Open(&again, "SIM00002"), 0u) << "a device opens once";
    EXPECT_EQ(ZDS4_Init(a), 0u);
    // A start value other than 0 shows that the call itself stored the status.
    uint32_t status = 77;
    EXPECT_EQ(ZDS4_GetStatus(a, &status), 0u);
    EXPECT_EQ(status, 0u);

    // Each simulated controller is a model of its own.
    uint32_t v = 1;
    EXPECT_EQ(ZDS4_HeadSetupMode(a, 0, ZDS4_WRITE, &v, true), 0u);
    // The same variable still holds the 1 written to a, so the 0 expected next has to come from b.
    EXPECT_EQ(ZDS4_HeadSetupMode(b, 0, ZDS4_READ, &v, true), 0u);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(ZDS4_Close(a), 0u);
    EXPECT_EQ(ZDS4_Close(b), 0u);
    EXPECT_NE(ZDS4_HeadSetupMode(a, 0, ZDS4_READ, &v, true), 0u) << "a closed handle is refused";

    // It keeps its settings across close and open, like a powered device.
    ASSERT_EQ(ZDS4_Open(&a, "SIM00002"), 0u);
    // v was left at 0 by the read from b, so a 1 can only come from the setting written before the
    // close.
    EXPECT_EQ(ZDS4_HeadSetupMode(a, 0, ZDS4_READ, &v, false), 0u);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(ZDS4_Close(a), 0u);

    // The variable is read again by later calls, so a change takes effect within the same process.
    test::setEnv("ZDS4_SIMULATOR", "0");
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    EXPECT_NE(ZDS4_Open(&a, "SIM00001"), 0u);
    // The variable may be left like this, because SimulatedController sets it again before each of
    // its tests.
    test::setEnv("ZDS4_SIMULATOR", "lots");
    EXPECT_NE(ZDS4_Open(&a, "SIM00001"), 0u) << "a malformed count adds nothing";
}

using EndToEnd = SimulatedController;

// Follows one setting through the banks: 31 is written, copied from bank 0 to bank 7, found there
// after the change of bank, and cleared by initialising. The second half does the same kind of
// check for a copy between outputs.
TEST_F(EndToEnd, MemoryBanksChangeCopyAndInitialise) {
    uint32_t v = 31;
    ASSERT_EQ(ZDS4_HeadFloodLightAjust(h, 1, ZDS4_WRITE, &v, true), 0u);
    const uint8_t copy[3] = {0, 7, 1};
    ASSERT_EQ(ZDS4_ExecMemCopy(h, copy, true), 0u);
    v = 7;
    ASSERT_EQ(ZDS4_ExecMemChange(h, ZDS4_WRITE, &v, false), 0u);
    // v holds the bank number 7 at this point, so reading 31 proves that the value came from the
    // controller.
    ASSERT_EQ(ZDS4_HeadFloodLightAjust(h, 1, ZDS4_READ, &v, true), 0u);
    EXPECT_EQ(v, 31u) << "bank 7 received bank 0's settings";
    uint32_t command = 0; // the active bank
    ASSERT_EQ(ZDS4_ExecMemInitialize(h, &command, false), 0u);
    ASSERT_EQ(ZDS4_HeadFloodLightAjust(h, 1, ZDS4_READ, &v, true), 0u);
    EXPECT_EQ(v, 0u);
    // Initialising clears the settings of the active bank but does not switch back to bank 0.
    ASSERT_EQ(ZDS4_ExecMemChange(h, ZDS4_READ, &v, false), 0u);
    EXPECT_EQ(v, 7u);
    command = 1;
    EXPECT_EQ(ZDS4_ExecMemSave(h, &command, true), 0u);

    double level = -12.5;
    ASSERT_EQ(ZDS4_OutInnerTriggerLevel(h, 0, ZDS4_WRITE, &level, true), 0u);
    command = 1; // OUT1 to OUT2
    ASSERT_EQ(ZDS4_ExecOutConfigCopy(h, &command, true), 0u);
    // Cleared so that -12.5 has to come from OUT2. The value has an exact binary form and can be
    // compared without a tolerance.
    level = 0;
    ASSERT_EQ(ZDS4_OutInnerTriggerLevel(h, 1, ZDS4_READ, &level, true), 0u);
    EXPECT_EQ(level, -12.5);
}

// The fixture's clock stands still unless advanceMs is called, so separate calls measure the same
// instant. That is what allows values from different functions to be compared with each other.
TEST_F(EndToEnd, MeasurementFollowsOffsetSpanAndLimits) {
    double m1 = 0, m2 = 0;
    ASSERT_EQ(ZDS4_GetMeasureValue(h, 0, &m1, true), 0u);
    ASSERT_EQ(ZDS4_GetMeasureValue(h, 1, &m2, false), 0u);
    EXPECT_LT(std::fabs(m1), 8.0);
    EXPECT_LT(std::fabs(m2), 5.0);
    char record[34];
    ASSERT_EQ(ZDS4_GetOutAll(h, record, true), 0u);
    // The first 11 characters are OUT1's value, for example +001.234567. The text is cut out by
    // length because more characters follow it directly in the record.
    EXPECT_DOUBLE_EQ(std::strtod(std::string(record, 11).c_str(), nullptr), m1) << "the same instant";

    // An unscaled value between -8 and 8 becomes one between 84 and 116, so the upper limit of 50
    // is exceeded whatever the model measures at this instant.
    double span = 2, offset = 100, upper = 50;
    ASSERT_EQ(ZDS4_OutSpan(h, 0, ZDS4_WRITE, &span, true), 0u);
    ASSERT_EQ(ZDS4_OutOffsetInput(h, 0, ZDS4_WRITE, &offset, true), 0u);
    ASSERT_EQ(ZDS4_OutDecisionMax(h, 0, ZDS4_WRITE, &upper, true), 0u);
    double scaled = 0;
    ASSERT_EQ(ZDS4_GetMeasureValue(h, 0, &scaled, true), 0u);
    // The tolerance is one unit in the last decimal place of the value.
    EXPECT_NEAR(scaled, 2 * m1 + 100, 1e-6);
    uint32_t hi = 9, go = 9, lo = 9;
    ASSERT_EQ(ZDS4_GetHighState(h, 0, &hi, true), 0u);
    ASSERT_EQ(ZDS4_GetGoState(h, 0, &go, true), 0u);
    ASSERT_EQ(ZDS4_GetLowState(h, 0, &lo, true), 0u);
    // Packs the three states into one number: 100 means high is 1 and the other two are 0. A state
    // left at 9 would change the sum.
    EXPECT_EQ(hi * 100 + go * 10 + lo, 100u);
    ASSERT_EQ(ZDS4_GetOutAll(h, record, false), 0u);
    EXPECT_EQ(std::string(record + 11, 6), "110000");
}

// The console's buffering procedure, with its one-second waits on the model's clock.
TEST_F(EndToEnd, BufferingCycleServesThreeFormsThatAgreePointForPoint) {
    // Settings without an index that take an unsigned value share this signature and can go
    // through one loop. The event condition needs an index and the trigger delay is signed, so
    // both are written separately below.
    struct Step {
        uint32_t(ZDS4_CALL *write)(ZDS4_HANDLE, uint32_t, uint32_t *, bool);
        uint32_t value;
    };
    const Step steps[] = {{ZDS4_BufferingMode, 0}, {ZDS4_BufferingType, 1}, {ZDS4_BufferingRate, 0},
                          {ZDS4_BufferStoreNum, 10000}, {ZDS4_BufferSampleTriggerStoreNum, 1},
                          {ZDS4_BufferSelfStop, 0}};
    for (const Step &s : steps) {
        uint32_t v = s.value;
        ASSERT_EQ(s.write(h, ZDS4_WRITE, &v, false), 0u);
    }
    uint32_t v = 0;
    ASSERT_EQ(ZDS4_BufferEventCondition(h, 0, ZDS4_WRITE, &v, false), 0u);
    int32_t delay = 0;
    ASSERT_EQ(ZDS4_BufferTriggerDelay(h, ZDS4_WRITE, &delay, false), 0u);
    v = 1;
    ASSERT_EQ(ZDS4_BufferTriggerPoint(h, ZDS4_WRITE, &v, false), 0u);
    ASSERT_EQ(ZDS4_ExecBuffering(h, ZDS4_WRITE, &v, false), 0u);
    std::vector<uint32_t> states;
    uint32_t state = 0;
    // The model moves on just by advanceMs. After the first second half of the 10000 points are
    // stored and the state is 2, after the next it is 3. The limit of ten rounds turns a run that
    // never completes into a failure instead of an endless loop.
    do {
        advanceMs(1000);
        ASSERT_EQ(ZDS4_GetBufferState(h, 0, &state, false), 0u);
        states.push_back(state);
    } while (state != 3 && states.size() < 10);
    EXPECT_EQ(states, (std::vector<uint32_t>{2, 3})) << "10000 points take two seconds";
    // Writing 0 ends the run; the points stay stored and are read afterwards.
    v = 0;
    ASSERT_EQ(ZDS4_ExecBuffering(h, ZDS4_WRITE, &v, false), 0u);
    uint32_t last = 0;
    ASSERT_EQ(ZDS4_GetBufferFinalDataPoint(h, 0, &last, false), 0u);
    // Must hold before going on, because last sets the size of the buffers and the range of each
    // request.
    ASSERT_EQ(last, 10000u);
    uint32_t triggers = 0;
    ASSERT_EQ(ZDS4_GetBufferTriggerCount(h, 0, &triggers, true), 0u);
    EXPECT_EQ(triggers, 1u);

    for (uint32_t out = 0; out < 2; ++out) {
        // Room per point in the caller's buffer: 11 characters for normal text, 12 for rapid text
        // and 4 bytes for binary.
        std::vector<char> normal(11 * last), rapid(12 * last), binary(4 * last), diffs(12 * last);
        BufferDataRequest n{1, last, 0, normal.data()}, r{1, last, 0, rapid.data()}, b{1, last, 0, binary.data()},
            d{1, last, 0, diffs.data()};
        // The rapid form is fetched twice, once as values and once as the change from the point
        // before.
        const int32_t absolute = 0, differences = 1;
        ASSERT_EQ(ZDS4_GetBufferDataNormal(h, out, &n, true), 0u);
        ASSERT_EQ(ZDS4_GetBufferDataRapid(h, out, &r, &absolute, false), 0u);
        ASSERT_EQ(ZDS4_GetBufferBinaryData(h, out, &b, true), 0u);
        ASSERT_EQ(ZDS4_GetBufferDataRapid(h, out, &d, &differences, true), 0u);
        // DataSize is the same for values and differences, and stays below the 110000 characters
        // of the normal form even though the rapid buffer is filled with 120000.
        EXPECT_EQ(r.DataSize, d.DataSize);
        EXPECT_LT(r.DataSize, 11 * last) << "the rapid form is shorter";
        int64_t previous = 0;
        for (uint32_t i = 0; i < last; ++i) {
            const std::string text(&normal[11 * i], 11), rapidText(&rapid[12 * i], 12);
            const auto *p = reinterpret_cast<const uint8_t *>(&binary[4 * i]);
            // The bytes arrive with the highest first. They are joined as unsigned numbers and
            // converted at the end, so FF FF FF FF gives -1, a millionth below zero.
            const int32_t bin = static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
            // Rounding is needed because a decimal fraction times 1e6 may land just beside the
            // whole number; truncation could then lose a millionth.
            const int64_t micro = std::llround(std::strtod(text.c_str(), nullptr) * 1e6);
            ASSERT_EQ(micro, bin) << "point " << i + 1 << " of OUT" << out + 1;
            // Rapid text has one more integer digit: +001.234567 in the normal form is
            // +0001.234567 here.
            ASSERT_EQ(rapidText, text.substr(0, 1) + "0" + text.substr(1)) << "point " << i + 1;
            // The first point has no predecessor, so the content of its difference is not checked.
            if (i > 0) {
                const int64_t diff = std::llround(std::strtod(std::string(&diffs[12 * i], 12).c_str(), nullptr) * 1e6);
                ASSERT_EQ(diff, micro - previous) << "point " << i + 1;
            }
            previous = micro;
        }
    }

    // Limit data per point and the judge counts that follow from it.
    std::vector<char> upper(11 * last);
    LimitDataRequest lr{1, last, upper.data()};
    ASSERT_EQ(ZDS4_BufferUpperLimit1Data(h, ZDS4_READ, &lr, true), 0u);
    // A limit that was never written reads as the top of the text's range.
    EXPECT_EQ(std::string(upper.data(), 11), "+999.999999");
    std::vector<char> normal(11 * last);
    BufferDataRequest n{1, last, 0, normal.data()};
    ASSERT_EQ(ZDS4_GetBufferDataNormal(h, 0, &n, false), 0u);
    std::memcpy(upper.data(), normal.data(), upper.size()); // every point equals its limit: not beyond
    // Point numbers start at 1, so point 10 begins at character 99. The lowest text puts the limit
    // far below the measured value, and this point becomes the one that is counted.
    std::memcpy(upper.data() + 11 * 9, "-999.999999", 11);  // point 10 lies beyond
    ASSERT_EQ(ZDS4_BufferUpperLimit1Data(h, ZDS4_WRITE, &lr, false), 0u);
    uint32_t count = 99;
    ASSERT_EQ(ZDS4_GetUpperLimit1JudgeCount(h, 0, &count, true), 0u);
    EXPECT_EQ(count, 1u);
    // This set was not written, and count still holds 1 from the call before.
    ASSERT_EQ(ZDS4_GetLowerLimit2JudgeCount(h, 1, &count, true), 0u);
    EXPECT_EQ(count, 0u);
    LimitDataRequest one{10, 10, upper.data()};
    // Wipes the text written earlier. A request for point 10 alone puts its text at the start of
    // the buffer, not at character 99.
    std::memset(upper.data(), 0, 11);
    ASSERT_EQ(ZDS4_BufferUpperLimit1Data(h, ZDS4_READ, &one, false), 0u);
    EXPECT_EQ(std::string(upper.data(), 11), "-999.999999");
}

// Stores four points, writes four different limit sets and then reads them back with their counts.
// Because the expected counts are 1, 2, 3 and 4, a data or count function that reached the wrong
// set would be noticed.
TEST_F(EndToEnd, EachLimitDataSetKeepsItsOwnTextsAndJudgeCount) {
    uint32_t v = 4;
    ASSERT_EQ(ZDS4_BufferStoreNum(h, ZDS4_WRITE, &v, false), 0u);
    v = 1;
    ASSERT_EQ(ZDS4_ExecBuffering(h, ZDS4_WRITE, &v, false), 0u);
    advanceMs(1000);
    std::vector<char> points(11 * 4);
    BufferDataRequest n{1, 4, 0, points.data()};
    // The limits are built from OUT2's points, so the counts below are also asked for index 1.
    ASSERT_EQ(ZDS4_GetBufferDataNormal(h, 1, &n, false), 0u);

    struct Set {
        uint32_t(ZDS4_CALL *data)(ZDS4_HANDLE, uint32_t, LimitDataRequest *, bool);
        uint32_t(ZDS4_CALL *count)(ZDS4_HANDLE, uint32_t, uint32_t *, bool);
        int beyond; // a millionth past the point, upwards for the upper limits
    };
    const Set sets[] = {{ZDS4_BufferUpperLimit1Data, ZDS4_GetUpperLimit1JudgeCount, -1},
                        {ZDS4_BufferUpperLimit2Data, ZDS4_GetUpperLimit2JudgeCount, -1},
                        {ZDS4_BufferLowerLimit1Data, ZDS4_GetLowerLimit1JudgeCount, 1},
                        {ZDS4_BufferLowerLimit2Data, ZDS4_GetLowerLimit2JudgeCount, 1}};
    // Set k lies beyond the first k + 1 points of OUT2 and on the others.
    std::vector<std::string> written;
    for (size_t k = 0; k < 4; ++k) {
        std::string texts;
        for (size_t p = 0; p < 4; ++p) {
            const double point = std::strtod(std::string(&points[11 * p], 11).c_str(), nullptr);
            char text[16];
            // Sign, leading zeros and six decimals make 11 characters, as in -001.250000. For an
            // upper set the limit goes a millionth below the point, which leaves the point above
            // it; points after k get their own value as limit and do not count.
            std::snprintf(text, sizeof text, "%+011.6f", point + (p <= k ? sets[k].beyond * 1e-6 : 0));
            texts.append(text, 11);
        }
        LimitDataRequest w{1, 4, texts.data()};
        // Sets 0 and 2 are written with BCC and read without, sets 1 and 3 the other way round.
        ASSERT_EQ(sets[k].data(h, ZDS4_WRITE, &w, k % 2 == 0), 0u) << k;
        written.push_back(texts);
    }
    // Reading starts after the last set is written, so a set that overwrote an earlier one would
    // show up.
    for (size_t k = 0; k < 4; ++k) {
        std::vector<char> back(11 * 4);
        LimitDataRequest r{1, 4, back.data()};
        ASSERT_EQ(sets[k].data(h, ZDS4_READ, &r, k % 2 != 0), 0u) << k;
        EXPECT_EQ(std::string(back.data(), back.size()), written[k]) << k;
        uint32_t count = 99;
        ASSERT_EQ(sets[k].count(h, 1, &count, true), 0u) << k;
        EXPECT_EQ(count, k + 1) << k;
    }
}

TEST_F(EndToEnd, FaultCasesReturnTheirResultCodes) {
    uint32_t v = 0;
    // Three cases below wait for a reply that never completes in time, and the timing of the slow
    // replies is chosen around these 50 ms.
    ASSERT_EQ(setReadTimeout(h, 50), 0u);

    // A fault is injected right before the call it is meant for. The controller's code 0x1F is
    // reported as 31, next to the general result 4.
    inject({Fault::Kind::ErrorCode, 0x1F});
    EXPECT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, true), 4u);
    EXPECT_EQ(controllerError(), 31);

    inject({Fault::Kind::NoReply});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, true), 6u);
    // The bound is 5 ms under the time-out to allow for timer inaccuracy.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45)) << "waited for the time-out";

    // The reply breaks off and its end never arrives, so the result is the same 6 as for no reply.
    inject({Fault::Kind::CutReply, 9});
    EXPECT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, false), 6u);
    inject({Fault::Kind::WrongBcc});
    EXPECT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, true), 6u);
    // A wrong check in the reply is also noticed when the call was made with bcc false.
    inject({Fault::Kind::WrongBcc});
    EXPECT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, false), 6u);

    inject({Fault::Kind::SlowBytes, 500}); // 15 bytes over 7.5 ms, each within the time-out
    // Makes sure that the 3 is taken from the slow reply and not left from an earlier call.
    v = 99;
    EXPECT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, true), 0u);
    EXPECT_EQ(v, 3u);
    inject({Fault::Kind::SlowBytes, 80000}); // one byte every 80 ms: the time-out runs out first
    EXPECT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, true), 6u);
    EXPECT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, true), 0u) << "the purge dropped the late bytes";

    // What the controller itself refuses.
    std::vector<char> data(11);
    // No run has been started since the reset, so even point 1 is beyond what is stored.
    BufferDataRequest beyond{1, 1, 0, data.data()};
    EXPECT_EQ(ZDS4_GetBufferDataNormal(h, 0, &beyond, true), 4u);
    EXPECT_EQ(controllerError(), static_cast<int32_t>(ErrorCode::BeyondStoredPoints));
    EXPECT_EQ(ZDS4_GetUpperLimit2JudgeCount(h, 2, &v, false), 4u) << "index 2 reaches target 5";
    EXPECT_EQ(controllerError(), static_cast<int32_t>(ErrorCode::WrongTarget));
    // What the library refuses before sending.
    v = 96001;
    EXPECT_EQ(ZDS4_BufferStoreNum(h, ZDS4_WRITE, &v, true), 5u);
    // The code pointer may be null when just the result of the last call is wanted.
    EXPECT_EQ(ZDS4_GetLastError(nullptr), 5u);
    // The previous controller error was WrongTarget; a refusal by the library leaves 0 in its
    // place.
    EXPECT_EQ(controllerError(), 0);
}

// Sends a complete frame and fetches the raw answer, then sends it again and purges the answer
// unread. The final read proves that nothing of the second answer is left.
TEST_F(EndToEnd, MaintenanceReachesTheRawLink) {
    ZDS4_MaintenanceLink link{h, nullptr};
    char frame[] = "%EE#RSP5**\r";
    link.Buffer = frame;
    ZDS4_MaintenanceRequest write{0x57040506, 11, 0};
    ASSERT_EQ(ZDS4_Maintenance(kAccessCode, &link, nullptr, nullptr, &write), 0u);
    // Value2 comes back as the number of bytes moved, here the whole frame of 11.
    EXPECT_EQ(write.Value2, 11u);
    char reply[32] = {};
    link.Buffer = reply;
    ZDS4_MaintenanceRequest read{0x52030405, 15, 0};
    ASSERT_EQ(ZDS4_Maintenance(kAccessCode, &link, nullptr, nullptr, &read), 0u);
    // The read count limits the string, and 15 is the exact length of this reply.
    EXPECT_EQ(std::string(reply, read.Value2), "%EE$RSP00003**\r");
    // Its reply is left waiting on purpose, to give the purge something to drop.
    ASSERT_EQ(ZDS4_Maintenance(kAccessCode, &link, nullptr, nullptr, &write), 0u);
    ZDS4_MaintenanceRequest purge{0x50020304, 3, 0};
    ASSERT_EQ(ZDS4_Maintenance(kAccessCode, &link, nullptr, nullptr, &purge), 0u);
    // After the purge nothing waits: a short read comes back empty.
    ASSERT_EQ(setReadTimeout(h, 20), 0u);
    // The 0 expected below must be stored by the call. A raw read that gets no bytes still returns
    // 0 as its result, so the count is what tells that it was empty.
    read.Value2 = 99;
    ASSERT_EQ(ZDS4_Maintenance(kAccessCode, &link, nullptr, nullptr, &read), 0u);
    EXPECT_EQ(read.Value2, 0u);
}

} // namespace
} // namespace zds4::e2e
