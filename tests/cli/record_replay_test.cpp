// zds4 record and zds4 replay: a buffering cycle recorded from zds4-sim on a
// pseudo-terminal replays, with the simulator gone, into the very same CSV;
// a recording with one request changed is reported at its first differing byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>

#include "cli_support.h"
#include "errors.h"
#include "sim_process.h"

namespace zds4::test {
namespace {

TEST(RecordAndReplay, ACycleReplaysIntoTheSameCsvAndAChangedRequestIsNamed) {
    const std::string recording = tempPath("cycle.recording"), recorded = tempPath("recorded.csv"),
                      replayed = tempPath("replayed.csv"), changed = tempPath("changed.recording");
    for (const std::string &f : {recording, recorded, replayed, changed})
        std::remove(f.c_str());
    {
        SimProcess sim{ZDS4_SIM_PROGRAM};
        ASSERT_TRUE(sim.running());
        setenv("ZDS4_PORTS", ("PTYSIM=" + sim.path()).c_str(), 1);
        setenv("ZDS4_SIMULATOR", "0", 1);
        const ToolRun run = runProgram({"record", recording, "--", ZDS4_TOOL_PROGRAM, "buffer", "run", "--points",
                                        "300", "--poll", "20", "--form", "normal", "--csv", recorded});
        ASSERT_EQ(run.status, 0) << run.err;
        unsetenv("ZDS4_PORTS");
    } // the simulator stops here

    const ToolRun replay = runProgram({"replay", "--check", "--fast", recording, "--", ZDS4_TOOL_PROGRAM, "buffer",
                                       "run", "--points", "300", "--poll", "20", "--form", "normal", "--csv", replayed});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.err.find("PTYSIM: replayed"), std::string::npos) << replay.err;
    EXPECT_NE(replay.err.find("every request matched"), std::string::npos) << replay.err;
    const std::string points = readFile(recorded);
    EXPECT_EQ(csvPoints(points).size(), 300u);
    EXPECT_EQ(readFile(replayed), points) << "byte for byte";

    // The number of points to store asked for as 301 instead of 300.
    std::string text = readFile(recording);
    const std::size_t at = text.find("WBC500300");
    ASSERT_NE(at, std::string::npos);
    text[at + 8] = '1';
    std::ofstream(changed, std::ios::binary) << text;
    // Without a time-out of its own: the changed request is refused at once, with the recording's line.
    const auto start = std::chrono::steady_clock::now();
    const ToolRun mismatch = runProgram({"replay", "--check", "--fast", changed, "--", ZDS4_TOOL_PROGRAM, "buffer",
                                         "run", "--points", "300", "--form", "normal", "--csv", replayed});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(mismatch.status, 0);
    EXPECT_NE(mismatch.err.find("ZDS4_BufferStoreNum: the port was closed or failed: writing 300: the replayed "
                                "recording holds another request here: line 7: the request differs at byte 13"),
              std::string::npos)
        << mismatch.err;
    EXPECT_NE(mismatch.err.find("the request differs at byte 13: recorded \"1\" (0x31), sent \"0\" (0x30)"),
              std::string::npos)
        << mismatch.err;
    unsetenv("ZDS4_SIMULATOR");
    for (const std::string &f : {recording, recorded, replayed, changed})
        std::remove(f.c_str());
}

} // namespace
} // namespace zds4::test
