// The model's state: memory banks, copies, measurement and judgment, buffering
// and the stored points in their three forms, limit data and judge counts.
#include <gtest/gtest.h>

#include <cmath>

#include "sim_frames.h"

namespace zds4::sim {
namespace {

using namespace zds4::sim::test;

// Checks what the controller model remembers and computes: banks, copies, readings with their
// judgment, buffered points and limit data. Tests set it up with write, move a ManualClock by hand
// to let points accumulate, and look at the result with read, which yields an empty string for an
// error reply. Settings for a buffering run are written before WBS starts it. Point values are
// compared as integers in millionths, so no rounding enters.
std::string read(Controller &c, const char *m, char target) { return dataOf(c.exchange(request(m, target))); }
// A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
void write(Controller &c, const char *m, char target, const std::string &data) {
    ASSERT_EQ(c.exchange(request(m, target, data)), normalReply(m, "")) << m << data;
}
int64_t fixed(const std::string &t) {
    const int64_t m = std::stoll(t.substr(1, 3)) * 1000000 + std::stoll(t.substr(5, 6));
    return t[0] == '-' ? -m : m;
}

TEST(SimMemory, BanksChangeCopyAndInitialise) {
    Controller c;
    write(c, "WMM", '1', "00001");
    write(c, "WCA", '2', "+123.456789");
    write(c, "WSA", '0', "00002"); // system settings are not banked
    // Makes bank 5 active. The values written so far stay in bank 0, except the unbanked system
    // setting.
    write(c, "WMC", '0', "00005");
    EXPECT_EQ(read(c, "RMC", '0'), "00005");
    EXPECT_EQ(read(c, "RMM", '1'), "00000") << "bank 5 holds its own settings";
    EXPECT_EQ(read(c, "RSA", '0'), "00002");
    // Names bank 0 as source and bank 5 as destination. Nothing moves until WCF is written with 1.
    write(c, "WSF", '0', "00000");
    write(c, "WDF", '0', "00005");
    write(c, "WCF", '0', "00000");
    EXPECT_EQ(read(c, "RMM", '1'), "00000") << "copy command 0 copies nothing";
    write(c, "WCF", '0', "00001");
    EXPECT_EQ(read(c, "RMM", '1'), "00001");
    EXPECT_EQ(read(c, "RCA", '2'), "+123.456789");
    write(c, "WIN", '0', "00002"); // head settings of the active bank
    EXPECT_EQ(read(c, "RMM", '1'), "00000");
    write(c, "WMC", '0', "00000");
    EXPECT_EQ(read(c, "RMM", '1'), "00001") << "bank 0 untouched";
    write(c, "WWR", '0', "00001");
    write(c, "WIN", '0', "00001"); // everything
    EXPECT_EQ(read(c, "RMM", '1'), "00000");
    EXPECT_EQ(read(c, "RSA", '0'), "00000");
    EXPECT_EQ(read(c, "RSP", '5'), "00003") << "initial sampling cycle";
}

TEST(SimMemory, OutputConfigurationCopyCopiesOneOutputToTheOther) {
    Controller c;
    write(c, "WOS", '3', "00007");
    write(c, "WHL", '3', "+001.500000");
    write(c, "WDL", '4', "+0000000042");
    // Command 1 copies output 3 to output 4, command 2 the other way. Settings never written are
    // copied too: the 42 on output 4 is replaced by output 3's initial 0.
    write(c, "WOC", '0', "00001");
    EXPECT_EQ(read(c, "ROS", '4'), "00007");
    EXPECT_EQ(read(c, "RHL", '4'), "+001.500000");
    EXPECT_EQ(read(c, "RDL", '4'), "+0000000000");
    write(c, "WDL", '4', "+0000000042");
    write(c, "WOC", '0', "00002");
    EXPECT_EQ(read(c, "RDL", '3'), "+0000000042");
}

TEST(SimMeasurement, IsDeterministicPlausibleAndJudgedAgainstTheLimits) {
    ManualClock clock;
    // All three share one clock, so a and b, built with the same number, must agree, and other can
    // differ only through its 8.
    Controller a(7, clock.fn()), b(7, clock.fn()), other(8, clock.fn());
    EXPECT_EQ(read(a, "RMD", '3'), read(b, "RMD", '3'));
    EXPECT_NE(read(a, "RMA", '5'), read(other, "RMA", '5'));
    // The clock stands still for the whole test, so later readings derive from this same raw
    // value.
    const int64_t raw = fixed(read(a, "RMD", '3'));
    EXPECT_LT(std::llabs(raw), 8000000) << "a few millimetres";
    write(a, "WMK", '3', "+002.000000");
    write(a, "WML", '3', "+100.000000");
    // The factor comes before the offset: a raw 1.5 gives 1.5 * 2 + 100 = 103, not 203.
    EXPECT_EQ(fixed(read(a, "RMD", '3')), raw * 2 + 100000000);

    struct Case {
        const char *upper, *lower;
        const char *hi, *go, *lo;
    };
    // The scaled reading lies between 84 and 116, as the raw one is within 8 of zero. The rows
    // therefore put it between the limits, above the upper one and below the lower one.
    const Case cases[] = {
        {"+950.000000", "-950.000000", "00000", "00001", "00000"},
        {"+000.000000", "-950.000000", "00001", "00000", "00000"},
        {"+950.000000", "+900.000000", "00000", "00000", "00001"},
    };
    for (const Case &k : cases) {
        write(a, "WHL", '3', k.upper);
        write(a, "WLL", '3', k.lower);
        EXPECT_EQ(read(a, "RHI", '3'), k.hi) << k.upper << k.lower;
        EXPECT_EQ(read(a, "RGO", '3'), k.go);
        EXPECT_EQ(read(a, "RLO", '3'), k.lo);
        const std::string all = read(a, "RMB", '5');
        ASSERT_EQ(all.size(), 34u);
        EXPECT_EQ(all.substr(0, 11), read(a, "RMD", '3'));
        // Six status characters follow each value: a 1, the HI, GO and LO digits, then 00. The
        // first row gives 101000. Index 4 picks the last digit of a five-digit reply.
        EXPECT_EQ(all.substr(11, 6), std::string("1") + k.hi[4] + k.go[4] + k.lo[4] + "00");
        EXPECT_EQ(all.substr(17, 11), read(a, "RMD", '4'));
    }
}

// The clock is declared before the controller because the controller's time function points to it.
// Don't copy or move a run: the new controller would still read the old clock.
struct BufferingRun {
    ManualClock clock;
    Controller c{3, clock.fn()};
};

TEST(SimBuffering, RunsAtTheRateOfSamplingCycleAndBufferingRate) {
    struct Case {
        const char *cycle, *rate;
        uint64_t microsPerPoint;
    };
    const Case cases[] = {{"00003", "00000", 200}, {"00000", "00000", 20}, {"00005", "00002", 4000}};
    for (const Case &k : cases) {
        BufferingRun run;
        Controller &c = run.c;
        write(c, "WSP", '5', k.cycle);
        write(c, "WBR", '5', k.rate);
        write(c, "WBC", '5', "10000");
        EXPECT_EQ(read(c, "RTS", '3'), "00000");
        write(c, "WBS", '0', "00001");
        EXPECT_EQ(read(c, "RTS", '3'), "00001");
        EXPECT_EQ(read(c, "RBS", '0'), "00001");
        // One microsecond before the buffer is full. At 200 microseconds per point, 1999999 / 200
        // gives 9999 whole points, and the next microsecond completes the last one. Over the run
        // RTS goes from 0 when stopped to 1 when just started, 2 while filling and 3 when full.
        run.clock.now += k.microsPerPoint * 10000 - 1;
        EXPECT_EQ(read(c, "RTS", '3'), "00002");
        EXPECT_EQ(read(c, "RLD", '3'), "09999");
        run.clock.now += 1;
        EXPECT_EQ(read(c, "RTS", '3'), "00003");
        EXPECT_EQ(read(c, "RTS", '4'), "00003");
        EXPECT_EQ(read(c, "RLE", '3'), "00001");
        run.clock.now += 1000000;
        EXPECT_EQ(read(c, "RLD", '3'), "10000") << "no more than the configured number";
        write(c, "WBS", '0', "00000");
        EXPECT_EQ(read(c, "RTS", '3'), "00000");
        EXPECT_EQ(read(c, "RLD", '4'), "10000") << "stopping keeps the points";
    }
}

TEST(SimBuffering, TheConsoleProcedureTakesAboutTwoSeconds) {
    BufferingRun run;
    Controller &c = run.c;
    // The start command must come last. The first entry spells out std::tuple so that the plain
    // braces after it have a type to convert to.
    for (auto [m, t, d] : {std::tuple{"WBD", '5', "00000"}, {"WTT", '5', "00001"}, {"WBR", '5', "00000"},
                           {"WBC", '5', "10000"}, {"WSR", '5', "00001"}, {"WSS", '0', "00000"},
                           {"WTR", '3', "00000"}, {"WTL", '5', "+0000000000"}, {"WTP", '5', "00001"},
                           {"WBS", '0', "00001"}})
        write(c, m, t, d);
    // The sampling cycle keeps its initial value, 200 microseconds per point, so 10000 points take
    // two seconds and are half done here.
    run.clock.now += 1000000;
    EXPECT_EQ(read(c, "RTS", '3'), "00002");
    run.clock.now += 1000000;
    EXPECT_EQ(read(c, "RTS", '3'), "00003");
}

TEST(SimBuffering, StoredPointsDoNotDependOnSettingsChangedAfterTheyWereTaken) {
    // Two runs alike; one reads its points at once, the other only after
    // another bank with another sampling cycle came into effect.
    BufferingRun early, late;
    // Both runs have the same construction number and start time, so their points can differ only
    // through the later settings.
    for (BufferingRun *run : {&early, &late}) {
        write(run->c, "WBC", '5', "00050");
        write(run->c, "WBS", '0', "00001");
        run->clock.now += 50 * 200;
    }
    // Points are numbered from 1, and the range is two five-digit fields: 00001 and 00050.
    const std::string range = request("RLA", '3', "0000100050");
    const std::string points = early.c.exchange(range);
    write(late.c, "WMC", '0', "00003");
    write(late.c, "WSP", '5', "00000");
    EXPECT_EQ(late.c.exchange(range), points);
}

TEST(SimBuffering, SelfStopEndsTheOperationWhenFull) {
    BufferingRun run;
    write(run.c, "WSS", '0', "00001");
    write(run.c, "WBC", '5', "00010");
    write(run.c, "WBS", '0', "00001");
    run.clock.now += 2000;
    // The operation ends by itself while the state stays at 3, whereas a stop by command sets it
    // back to 0.
    EXPECT_EQ(read(run.c, "RBS", '0'), "00000");
    EXPECT_EQ(read(run.c, "RTS", '3'), "00003");
}

TEST(SimBuffering, TheThreeFormsAgreePointForPoint) {
    BufferingRun run;
    Controller &c = run.c;
    write(c, "WML", '4', "-500.000000");
    write(c, "WBC", '5', "02000");
    write(c, "WBS", '0', "00001");
    run.clock.now += 2000 * 200;
    for (char target : {'3', '4'}) {
        // Outputs 3 and 4 are indices 0 and 1. This is a reference into the controller, used while
        // the clock stands still.
        const std::vector<int32_t> &points = c.storedPoints(static_cast<unsigned>(target - '3'));
        ASSERT_EQ(points.size(), 2000u);
        const std::string normal = dataOf(c.exchange(request("RLA", target, "0000102000", true)));
        const std::string binary = dataOf(c.exchange(request("RLC", target, "0000102000", true)));
        const std::string rapid = dataOf(c.exchange(request("RLB", target, "0000102000", true)));
        ASSERT_EQ(normal.size(), 11u * 2000);
        ASSERT_EQ(binary.size(), 4u * 2000);
        // The rapid form opens with one full 11-character value, followed by signed differences of
        // varying length in millionths. After +001.000000, the fields +5 and -3 give 1000005 and
        // 1000002.
        int64_t running = fixed(rapid.substr(0, 11));
        size_t at = 11;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(fixed(normal.substr(11 * i, 11)), points[i]);
            const auto *b = reinterpret_cast<const uint8_t *>(binary.data() + 4 * i);
            // Four bytes, highest first, joined as unsigned so that no shift touches a sign bit;
            // the cast then restores negative values.
            EXPECT_EQ(static_cast<int32_t>(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]),
                      points[i]);
            if (i > 0) {
                // The search starts behind the field's own sign. After the last field it returns
                // npos, and substr then takes the rest of the text.
                const size_t next = rapid.find_first_of("+-", at + 1);
                running += std::stoll(rapid.substr(at, next - at));
                at = next;
            }
            // Stops at the first difference, because an error in the running sum would repeat at
            // every later point.
            ASSERT_EQ(running, points[i]) << i;
        }
        EXPECT_EQ(at, std::string::npos) << "exactly n - 1 difference fields";
        if (target == '4') {
            EXPECT_LT(points[0], -490000000) << "offset applied";
        }
        // A sub-range starts its rapid form with a full value.
        EXPECT_EQ(dataOf(c.exchange(request("RLB", target, "0150001500"))), normal.substr(11 * 1499, 11));
    }
    // Point 2001 is a legal number, but only 2000 are stored, so the error is not OutOfRange.
    EXPECT_EQ(c.exchange(request("RLA", '3', "0000102001")), errorReply(ErrorCode::BeyondStoredPoints));
}

TEST(SimBuffering, JudgeCountsCountPointsBeyondTheLimitData) {
    BufferingRun run;
    Controller &c = run.c;
    write(c, "WBC", '5', "00004");
    write(c, "WBS", '0', "00001");
    run.clock.now += 4 * 200;
    // A copy, so the expected values stay fixed whatever the commands below do.
    const std::vector<int32_t> points = c.storedPoints(0);
    ASSERT_EQ(points.size(), 4u);
    auto text = [](int64_t v) {
        char t[11];
        formatFixed(v, t);
        return std::string(t, 11);
    };
    // Upper limit 1 just below points 1 and 3, lower limit 2 just above point 4.
    write(c, "WHZ", '0', "0000100004" + text(points[0] - 1) + text(points[1]) + text(points[2] - 1) + text(points[3]));
    write(c, "WLY", '0', "0000400004" + text(points[3] + 1));
    EXPECT_EQ(read(c, "RRA", '3'), "00002");
    // The limit data behind these two counts was never written and still holds the extremes of
    // plus or minus 999.999999, which no point here passes.
    EXPECT_EQ(read(c, "RRB", '3'), "00000");
    EXPECT_EQ(read(c, "RRZ", '3'), "00000");
    EXPECT_EQ(read(c, "RRY", '3'), "00001");
    EXPECT_EQ(c.exchange(request("RHZ", '0')), errorReply(ErrorCode::MalformedData)) << "a read names its range";
    EXPECT_EQ(dataOf(c.exchange(request("RHZ", '0', "0000300004"))), text(points[2] - 1) + text(points[3]));
    EXPECT_EQ(dataOf(c.exchange(request("RHY", '0', "0000100001"))), "+999.999999");
    EXPECT_EQ(dataOf(c.exchange(request("RLZ", '0', "9600096000"))), "-999.999999");
}

} // namespace
} // namespace zds4::sim
