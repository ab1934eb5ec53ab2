// Two threads on one serial handle, over a pseudo-terminal: the port's reads,
// writes and purges of one exchange never interleave with another's.
#include "e2e_support.h"
#include "sim_process.h"

namespace zds4::e2e {
namespace {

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
