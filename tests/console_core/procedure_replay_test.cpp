// The console's buffering procedure recorded from zds4-sim on a pseudo-terminal
// and replayed with the simulator gone: the same listing, to the byte.
#ifndef _WIN32

#include "console_core/buffering_procedure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "sim_process.h"

namespace {

// The cycle as the page runs it; a replay need not wait out the poll interval.
ListingRef RunProcedure(const char* serial, bool wait) {
    ZDS4_HANDLE handle = nullptr;
    EXPECT_EQ(ZDS4_Open(&handle, serial), ZDS4_RESULT_OK);
    BufferingProcedureCycle cycle;
    BufferingProcedureCycle::Step step = cycle.Start(handle);
    for (int polls = 0; !step.done && polls < 60; ++polls) {
        if (wait) {
            std::this_thread::sleep_for(step.wait);
        }
        step = cycle.Poll();
    }
    EXPECT_TRUE(step.done);
    EXPECT_EQ(step.outcome, BufferingProcedureCycle::Outcome::Ok);
    EXPECT_EQ(ZDS4_Close(handle), ZDS4_RESULT_OK);
    return step.listing ? step.listing : std::make_shared<const Listing>();
}

TEST(ProcedureReplay, TheRecordedProcedureListsTheSamePointsWithoutItsController) {
    const std::string recording = ::testing::TempDir() + "zds4_procedure-" + std::to_string(getpid()) + ".recording";
    std::remove(recording.c_str());
    ListingRef recorded;
    {
        zds4::test::SimProcess sim{ZDS4_SIM_PROGRAM};
        ASSERT_TRUE(sim.running());
        setenv("ZDS4_PORTS", ("PTYSIM=" + sim.path()).c_str(), 1);
        setenv("ZDS4_SIMULATOR", "0", 1);
        setenv("ZDS4_RECORD", recording.c_str(), 1);
        recorded = RunProcedure("PTYSIM", true);
        unsetenv("ZDS4_RECORD");
        unsetenv("ZDS4_PORTS");
    }  // the simulator stops here
    ASSERT_EQ(recorded->points.size(), 10000u) << "the procedure's ten thousand points";

    setenv("ZDS4_REPLAY", recording.c_str(), 1);
    setenv("ZDS4_REPLAY_TIMING", "fast", 1);
    const ListingRef replayed = RunProcedure("PTYSIM", false);
    unsetenv("ZDS4_REPLAY");
    unsetenv("ZDS4_REPLAY_TIMING");
    unsetenv("ZDS4_SIMULATOR");
    EXPECT_EQ(replayed->text.size(), recorded->text.size());
    EXPECT_TRUE(replayed->text == recorded->text) << "the replayed listing differs from the recorded one";
    std::remove(recording.c_str());
}

}  // namespace

#endif
