// The Live window's core: records read into samples, the ring, the
// statistics (against sums taken another way), the rate control on a clock
// the test drives, and the poller on its thread, scripted and on the
// simulated controller beside the buffering procedure.

#include "console_core/buffering_procedure.h"
#include "console_core/live_poller.h"
#include "console_core/live_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;

LiveSample Sample(double time, double out1, double out2 = 0, uint32_t result = 0) {
    LiveSample s;
    s.time = time;
    s.result = result;
    s.out[0].value = out1;
    s.out[1].value = out2;
    return s;
}

// A record of ZDS4_GetOutAll: two blocks of measurement text and six states.
std::string Record(const char* out1, const char* states1, const char* out2, const char* states2) {
    return std::string(out1) + states1 + out2 + states2;
}

TEST(LiveSample, ReadsBothBlocksOfTheRecord) {
    const std::string record = Record("+012.345678", "101001", "-000.000500", "010000");
    const LiveSample s = SampleFromRecord(1.5, 0, record.data());
    EXPECT_DOUBLE_EQ(s.out[0].value, 12.345678);
    EXPECT_TRUE(s.out[0].strobe && s.out[0].go && s.out[0].alarm);
    EXPECT_FALSE(s.out[0].high || s.out[0].low);
    EXPECT_DOUBLE_EQ(s.out[1].value, -0.0005);
    EXPECT_TRUE(s.out[1].high);
    EXPECT_FALSE(s.out[0].Measured());  // under alarm
    EXPECT_TRUE(s.out[1].Measured());

    // A failed read keeps nothing of what the record holds.
    const LiveSample failed = SampleFromRecord(2, 6, record.data());
    EXPECT_TRUE(std::isnan(failed.out[0].value));
    EXPECT_FALSE(failed.out[1].high);
}

TEST(LiveSample, MeasureTextsThatAreNoNumberAreNaN) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view text;
        double value;
    } cases[] = {
        {"+999.999999"sv, 999.999999}, {"-999.999999"sv, -999.999999}, {"000.100000"sv, 0.1},
        {"+000.1000 0"sv, NAN},        {"+0.0.000000"sv, NAN},          {"+.........."sv, NAN},
        {"+\x00" "00.000000"sv, NAN},  {"+"sv, NAN},
    };
    for (const auto& c : cases) {
        const double got = ParseMeasureText(c.text.data(), c.text.size());
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got)) << c.text;
        } else {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
}

TEST(SampleRing, KeepsTheNewestInFixedStorageAndDropsByTime) {
    SampleRing ring(4);
    for (int i = 0; i < 7; ++i) {
        ring.push_back(Sample(i, i * 10));
    }
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_EQ(ring.front().time, 3);
    EXPECT_EQ(ring.back().time, 6);
    EXPECT_EQ(ring.LowerBound(4.5), 2u);
    EXPECT_EQ(ring.LowerBound(99), 4u);
    ring.DropBefore(5);
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring[0].out[0].value, 50);
    ring.push_back(Sample(7, 70));
    EXPECT_EQ(ring.back().out[0].value, 70);
    ring.DropBefore(100);
    EXPECT_TRUE(ring.empty());
}

// Mean and variance from plain sums in long double, the textbook way.
struct Reference {
    long double sum = 0, squares = 0;
    size_t n = 0;
    void Add(double x) {
        sum += x;
        squares += static_cast<long double>(x) * x;
        ++n;
    }
    double Mean() const { return static_cast<double>(sum / n); }
    double StdDev() const { return static_cast<double>(std::sqrt((squares - sum * sum / n) / (n - 1))); }
};

TEST(LiveStatistics, WindowAndRunningAgreeWithPlainSumsAndSkipGaps) {
    SampleRing ring(1000);
    RunningStatistics running;
    Reference reference;
    double low = INFINITY, high = -INFINITY;
    size_t lastSecond = 0;
    uint32_t state = 12345;
    for (int i = 0; i < 1000; ++i) {
        state = state * 1103515245 + 12345;
        const double value = 100 + static_cast<double>(state >> 8 & 0xffff) / 65536.0;
        LiveSample s = Sample(i * 0.01, value);
        // Gaps of three kinds: a failed read, a text that is no number, an alarm.
        if (i % 17 == 0) {
            s = Sample(i * 0.01, NAN, NAN, 6);
        } else if (i % 23 == 0) {
            s.out[0].value = NAN;
        } else if (i % 29 == 0) {
            s.out[0].alarm = true;
        }
        s.out[0].go = s.result == 0 && i % 3 != 0;
        s.out[0].high = s.result == 0 && i % 3 == 0;
        ring.push_back(s);
        running.Add(s, 0);
        if (s.out[0].Measured()) {
            lastSecond += i >= 900;
            reference.Add(value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    const DecisionLimits limits{101.5, 99.5};
    for (const OutputStatistics& s : {WindowStatistics(ring, 0, limits), running.Result(limits)}) {
        EXPECT_EQ(s.count, reference.n);
        EXPECT_NEAR(s.mean, reference.Mean(), 1e-12);
        EXPECT_NEAR(s.stddev, reference.StdDev(), 1e-9);
        EXPECT_EQ(s.min, low);
        EXPECT_EQ(s.max, high);
        EXPECT_EQ(s.range, high - low);
        EXPECT_NEAR(s.cp, 2.0 / (6 * reference.StdDev()), 1e-9);
        EXPECT_NEAR(s.cpk, std::min(101.5 - reference.Mean(), reference.Mean() - 99.5) / (3 * reference.StdDev()),
                    1e-9);
        EXPECT_EQ(s.high + s.go, 1000u - 59u);  // the failed reads judge nothing
        EXPECT_EQ(s.low, 0u);
    }
    // From a time on: the samples of the last second only.
    EXPECT_EQ(WindowStatistics(ring, 0, limits, 9.0).count, lastSecond);
}

TEST(LiveStatistics, ConstantSignalHasNoSpreadAndNoCapability) {
    SampleRing ring(100);
    RunningStatistics running;
    for (int i = 0; i < 50; ++i) {
        ring.push_back(Sample(i, 0.1));  // not exact in binary: a naive mean would leave a spread
        running.Add(ring.back(), 0);
    }
    for (const OutputStatistics& s : {WindowStatistics(ring, 0, {1, -1}), running.Result({1, -1})}) {
        EXPECT_EQ(s.count, 50u);
        EXPECT_EQ(s.stddev, 0.0);
        EXPECT_EQ(s.range, 0.0);
        EXPECT_TRUE(std::isnan(s.cp));
        EXPECT_TRUE(std::isnan(s.cpk));
        EXPECT_EQ(LiveStatisticText(s, LiveStatistic::Cp), "-");
        EXPECT_EQ(LiveStatisticText(s, LiveStatistic::Mean), "0.100000");
    }
}

TEST(LiveStatistics, CapabilityNeedsTwoMeasurementsAndOrderedLimits) {
    SampleRing ring(10);
    ring.push_back(Sample(0, 1));
    EXPECT_TRUE(std::isnan(WindowStatistics(ring, 0, {2, 0}).stddev));
    ring.push_back(Sample(1, 3));
    EXPECT_DOUBLE_EQ(WindowStatistics(ring, 0, {4, 0}).cp, 4 / (6 * std::sqrt(2.0)));
    EXPECT_DOUBLE_EQ(WindowStatistics(ring, 0, {4, 0}).cpk, 2 / (3 * std::sqrt(2.0)));
    for (const DecisionLimits limits : {DecisionLimits{0, 4}, DecisionLimits{2, 2}, DecisionLimits{NAN, 0},
                                        DecisionLimits{}}) {
        EXPECT_TRUE(std::isnan(WindowStatistics(ring, 0, limits).cp));
        EXPECT_TRUE(std::isnan(WindowStatistics(ring, 0, limits).cpk));
    }
    // A mean outside the limits gives a negative Cpk.
    EXPECT_LT(WindowStatistics(ring, 0, {1.5, 0.5}).cpk, 0);
    // Nothing measured: nothing but the count.
    SampleRing gaps(10);
    gaps.push_back(Sample(0, NAN, NAN, 4));
    const OutputStatistics none = WindowStatistics(gaps, 0, {1, 0});
    EXPECT_EQ(none.count, 0u);
    EXPECT_TRUE(std::isnan(none.mean) && std::isnan(none.min) && std::isnan(none.range));
}

TEST(RatePacer, ReadsOnAGridAndStartsAnewWhenFarBehind) {
    using Clock = RatePacer::Clock;
    const Clock::time_point t0{};
    RatePacer pacer(100);
    pacer.Start(t0);
    EXPECT_EQ(pacer.Due(), t0);
    // A read of 4 ms: the next is still due 10 ms after the first.
    pacer.Done(t0 + 4ms);
    EXPECT_EQ(pacer.Due(), t0 + 10ms);
    // A read that ends 3 ms late does not push the grid.
    pacer.Done(t0 + 13ms);
    EXPECT_EQ(pacer.Due(), t0 + 20ms);
    // One that ends far behind (a 50 ms time-out) starts a new grid rather than a burst.
    pacer.Done(t0 + 70ms);
    EXPECT_EQ(pacer.Due(), t0 + 70ms);
    pacer.Done(t0 + 71ms);
    EXPECT_EQ(pacer.Due(), t0 + 80ms);
    // As fast as the link allows: due again as soon as a read ends.
    pacer.SetRate(0);
    pacer.Done(t0 + 83ms);
    EXPECT_EQ(pacer.Due(), t0 + 83ms);
    for (const unsigned rate : kLiveRates) {
        RatePacer paced(rate);
        paced.Start(t0);
        for (int i = 0; i < 1000; ++i) {
            paced.Done(paced.Due() + 1ms);
        }
        if (rate) {
            EXPECT_EQ(paced.Due(), t0 + std::chrono::seconds(1000) / rate) << rate;
        }
    }
}

TEST(RatePacer, AchievedRateIsOverTheLastSecond) {
    SampleRing ring(1000);
    EXPECT_EQ(AchievedRate(ring), 0);
    for (int i = 0; i <= 200; ++i) {
        ring.push_back(Sample(i < 100 ? i * 0.1 : 10 + (i - 100) * 0.02, 0));  // 10/s, then 50/s
    }
    EXPECT_DOUBLE_EQ(AchievedRate(ring), 50);
}

// A scripted controller: counts calls, fails every failEvery-th read.
struct ScriptedController {
    std::atomic<int> reads{0};
    std::atomic<int> limitReads{0};
    int failEvery = 0;

    LiveCalls Calls() {
        LiveCalls calls;
        calls.getOutAll = [this](ZDS4_HANDLE, char* record, bool) -> uint32_t {
            const int n = ++reads;
            const std::string r = Record("+001.000000", "001000", "-002.500000", "000100");
            std::memcpy(record, r.data(), r.size());
            return failEvery && n % failEvery == 0 ? 6 : 0;
        };
        calls.decisionMax = [this](ZDS4_HANDLE, uint32_t out, uint32_t, double* value, bool) -> uint32_t {
            ++limitReads;
            *value = out == 0 ? 1.5 : -2;
            return 0;
        };
        calls.decisionMin = [](ZDS4_HANDLE, uint32_t out, uint32_t, double* value, bool) -> uint32_t {
            *value = out == 0 ? 0.5 : -3;
            return out == 0 ? 0 : 4;
        };
        calls.controllerCode = [] { return 7; };
        return calls;
    }
};

TEST(LivePoller, ReadsAtTheRateKeepsGoingPastFailuresAndReadsTheLimits) {
    ScriptedController controller;
    controller.failEvery = 3;
    LiveSession session;
    {
        LivePoller poller(nullptr, 100, true, controller.Calls());
        std::this_thread::sleep_for(400ms);
        session.Absorb(poller.Take());
        LimitsReading limits;
        ASSERT_TRUE(poller.TakeLimits(limits));
        session.SetLimits(limits);
    }
    // About 40 reads in 0.4 s: a loaded machine may lose some (the benchmark holds the rate), never add a burst.
    EXPECT_GE(controller.reads.load(), 10);
    EXPECT_LE(controller.reads.load(), 42);
    EXPECT_LE(session.Rate(), 110);
    const SampleRing& ring = session.Ring();
    size_t failed = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        failed += ring[i].result == 6;
        EXPECT_EQ(ring[i].result == 6 ? 7 : 0, ring[i].controllerCode);
    }
    EXPECT_EQ(failed, ring.size() / 3);
    EXPECT_EQ(session.TotalStats(0).count, ring.size() - failed);
    EXPECT_EQ(session.TotalStats(1).low, ring.size() - failed);
    // OUT1's limits read; OUT2's lower one failed, and that result is kept.
    EXPECT_EQ(session.Limits(0).upper, 1.5);
    EXPECT_EQ(session.Limits(0).lower, 0.5);
    EXPECT_TRUE(std::isnan(session.Limits(1).lower));
    EXPECT_EQ(session.LimitsResult(), 4u);
    EXPECT_EQ(controller.limitReads.load(), 2);
}

TEST(LivePoller, PausedMakesNoCallAndStopsAtOnce) {
    ScriptedController controller;
    auto poller = std::make_unique<LivePoller>(nullptr, 0, false, controller.Calls());
    std::this_thread::sleep_for(20ms);
    poller->SetPaused(true);
    std::this_thread::sleep_for(20ms);
    const int atPause = controller.reads.load();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(controller.reads.load(), atPause);
    // Untaken samples are bounded however fast it reads.
    EXPECT_LE(poller->Take().size(), LivePoller::kPendingLimit);
    poller->RequestLimits();  // waits for the resume too
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(controller.limitReads.load(), 2);  // both outputs, at the window's opening
    poller->SetPaused(false);
    std::this_thread::sleep_for(20ms);
    EXPECT_GT(controller.reads.load(), atPause);
    EXPECT_EQ(controller.limitReads.load(), 4);
    const auto before = std::chrono::steady_clock::now();
    poller.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
    const int atStop = controller.reads.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(controller.reads.load(), atStop);
}

TEST(LiveSession, CsvHoldsTimeBothValuesAndJudgements) {
    LiveSession session;
    LiveSample a = Sample(0.25, 1.5, -2);
    a.out[0].go = true;
    a.out[1].low = true;
    a.out[1].alarm = true;
    session.Absorb(std::vector{a, Sample(0.5, NAN, NAN, 6)});
    EXPECT_EQ(session.Csv(),
              "time_s,result,out1_value,out1_judgement,out1_alarm,out1_strobe,"
              "out2_value,out2_judgement,out2_alarm,out2_strobe\r\n"
              "0.250000,0,1.5,GO,0,0,-2,LOW,1,0\r\n"
              "0.500000,6,,,0,0,,,0,0\r\n");
    EXPECT_NE(session.StatusText(false).find("ZDS4_GetOutAll"), std::string::npos);
    EXPECT_EQ(session.StatusText(true), "Paused");
    // The span keeps the ring to the last seconds; reset forgets everything.
    session.SetSpan(5);
    session.Absorb(std::vector{Sample(10, 1)});
    EXPECT_EQ(session.Ring().size(), 1u);
    EXPECT_EQ(session.TotalStats(0).count, 2u);
    session.Reset();
    EXPECT_FALSE(session.HasSample());
    EXPECT_EQ(session.TotalStats(0).count, 0u);
}

#ifndef _WIN32
// The poller and the buffering procedure on one handle of the simulated
// controller: every exchange of both completes, whole.
TEST(LivePoller, SharesAHandleWithTheBufferingProcedure) {
    setenv("ZDS4_SIMULATOR", "1", 1);
    unsetenv("ZDS4_PORTS");
    ZDS4_HANDLE handle = nullptr;
    ASSERT_EQ(ZDS4_OpenByIndex(0, &handle), 0u);
    std::atomic<int> reads{0}, failed{0};
    LiveCalls calls = LiveCalls::Library();
    calls.getOutAll = [&](ZDS4_HANDLE h, char* record, bool bcc) {
        const uint32_t result = ZDS4_GetOutAll(h, record, bcc);
        ++reads;
        failed += result != 0;
        return result;
    };
    {
        LivePoller poller(handle, 0, true, calls);
        BufferingProcedureCycle cycle;
        BufferingProcedureCycle::Step step = cycle.Start(handle);
        while (!step.done) {
            std::this_thread::sleep_for(10ms);
            step = cycle.Poll();
        }
        EXPECT_EQ(step.outcome, BufferingProcedureCycle::Outcome::Ok);
        ASSERT_TRUE(step.listing);
        EXPECT_EQ(step.listing->points.size(), BufferingProcedureCycle::kStoredPoints);
    }
    EXPECT_GT(reads.load(), 10);
    EXPECT_EQ(failed.load(), 0);
    ZDS4_Close(handle);
}
#endif

}  // namespace
