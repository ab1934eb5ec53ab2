// Threads that share one handle: each exchange (purge, request, reply) runs
// whole, so no thread takes another's reply or has its reply purged away, on
// a simulated controller and on a serial port alike.
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "sim_process.h"

namespace zds4::e2e {
namespace {

// Two threads, one per head, write values the other never writes and read
// them back. Returns the calls that failed and the read-backs that carried a
// value not written by the reading thread.
struct Tally {
    uint32_t failed = 0, foreign = 0;
};

Tally readBackOwnValuesFromTwoThreads(ZDS4_HANDLE h, uint32_t rounds) {
    Tally tally[2];
    std::vector<std::thread> threads;
    for (uint32_t head = 0; head < 2; ++head)
        threads.emplace_back([&, head] {
            for (uint32_t i = 0; i < rounds; ++i) {
                uint32_t value = (2 * i + head) % 65536; // even for head A, odd for head B
                if (ZDS4_HeadAlarmDelayTimes(h, head, 1, &value, true) != 0) {
                    ++tally[head].failed;
                    continue;
                }
                uint32_t back = 0;
                if (ZDS4_HeadAlarmDelayTimes(h, head, 0, &back, true) != 0)
                    ++tally[head].failed;
                else if (back != value)
                    ++tally[head].foreign;
            }
        });
    for (std::thread &t : threads)
        t.join();
    return {tally[0].failed + tally[1].failed, tally[0].foreign + tally[1].foreign};
}

using SharedHandle = SimulatedController;

TEST_F(SharedHandle, TwoThreadsReadBackTheirOwnValues) {
    ASSERT_EQ(setReadTimeout(h, 1000), 0u);
    const Tally tally = readBackOwnValuesFromTwoThreads(h, 400);
    EXPECT_EQ(tally.failed, 0u);
    EXPECT_EQ(tally.foreign, 0u);
}

TEST(SharedSerialHandle, TwoThreadsReadBackTheirOwnValues) {
    test::SimProcess sim(ZDS4_SIM_PROGRAM, {});
    ASSERT_TRUE(sim.running());
    setenv("ZDS4_PORTS", ("PTYSIM=" + sim.path()).c_str(), 1);
    unsetenv("ZDS4_SIMULATOR");
    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_Open(&h, "PTYSIM"), 0u);
    ASSERT_EQ(setReadTimeout(h, 1000), 0u);
    const Tally tally = readBackOwnValuesFromTwoThreads(h, 200);
    EXPECT_EQ(tally.failed, 0u);
    EXPECT_EQ(tally.foreign, 0u);
    EXPECT_EQ(ZDS4_Close(h), 0u);
    unsetenv("ZDS4_PORTS");
}

} // namespace
} // namespace zds4::e2e
