// Threads that share one handle: each exchange (purge, request, reply) runs
// whole, so no thread takes another's reply or has its reply purged away.
#include <thread>
#include <vector>

#include "e2e_support.h"

namespace zds4::e2e {
namespace {

using SharedHandle = SimulatedController;

TEST_F(SharedHandle, TwoThreadsReadBackTheirOwnValues) {
    ASSERT_EQ(setReadTimeout(h, 1000), 0u);
    constexpr uint32_t kRounds = 400;
    struct Tally {
        uint32_t failed = 0, foreign = 0;
    } tally[2];
    std::vector<std::thread> threads;
    for (uint32_t head = 0; head < 2; ++head)
        threads.emplace_back([&, head] {
            for (uint32_t i = 0; i < kRounds; ++i) {
                // Values of the two threads never coincide: even for head A, odd for head B.
                uint32_t value = (2 * i + head) % 65536;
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
    for (const Tally &t : tally) {
        EXPECT_EQ(t.failed, 0u);
        EXPECT_EQ(t.foreign, 0u);
    }
}

} // namespace
} // namespace zds4::e2e
