// Threads that share one handle: each exchange (purge, request, reply) runs
// whole, so no thread takes another's reply or has its reply purged away.
#include "e2e_support.h"

namespace zds4::e2e {
namespace {

using SharedHandle = SimulatedController;

TEST_F(SharedHandle, TwoThreadsReadBackTheirOwnValues) {
    ASSERT_EQ(setReadTimeout(h, 1000), 0u);
    const Tally tally = readBackOwnValuesFromTwoThreads(h, 400);
    EXPECT_EQ(tally.failed, 0u);
    EXPECT_EQ(tally.foreign, 0u);
}

} // namespace
} // namespace zds4::e2e
