// zds4 record and zds4 replay: a buffering cycle recorded from zds4-sim on a
// pseudo-terminal replays, with the simulator gone, into the very same CSV;
// a recording with one request changed is reported at its first differing byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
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

// A recording that cannot be kept fails the command (exit 4) with its reason, and touches
// nothing it should not; one that can is the user's alone.
TEST(RecordAndReplay, ARecordingThatCannotBeKeptFailsTheCommand) {
    const std::string victim = tempPath("victim"), link = tempPath("link"), fifo = tempPath("fifo"),
                      fresh = tempPath("fresh.recording"), full = tempPath("full.recording");
    for (const std::string &f : {victim, link, fifo, fresh, full})
        std::remove(f.c_str());
    std::ofstream(victim) << "someone's\n";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    setenv("ZDS4_SIMULATOR", "1", 1);
    const std::string get = std::string(ZDS4_TOOL_PROGRAM) + " get CmnSamplingCycle";
    struct Case {
        std::string file;
        std::string command; // through sh -c
        int status;
        const char *said;
    } cases[] = {
        {link, get, cli::kExitFile, "cannot record into " },
        {fifo, get, cli::kExitFile, "it is not a regular file"},
        // No block may be written: the write fails as on a full disk.
        {full, "trap '' XFSZ; ulimit -f 0; exec " + get, cli::kExitFile, "File too large"},
        {fresh, get, cli::kExitOk, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = runProgram({"record", c.file, "--", "sh", "-c", c.command});
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.said) {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        }
    }
    // Nor does a replay wait on a FIFO that no one writes.
    const ToolRun replay = runProgram({"replay", fifo, "--", "true"});
    EXPECT_EQ(replay.status, cli::kExitFile);
    EXPECT_NE(replay.err.find("cannot replay " + fifo + ": it is not a regular file"), std::string::npos) << replay.err;
    // A recording the program's library refuses fails the command with the library's reason,
    // not with the program's "no controller found" alone.
    const std::string huge = tempPath("huge.recording");
    std::ofstream(huge).close();
    ASSERT_EQ(truncate(huge.c_str(), 65 << 20), 0); // sparse: nothing is written
    const ToolRun refused = runProgram({"replay", huge, "--", ZDS4_TOOL_PROGRAM, "get", "CmnSamplingCycle"});
    std::remove(huge.c_str());
    EXPECT_EQ(refused.status, cli::kExitFile);
    EXPECT_NE(refused.err.find("cannot replay " + huge + ": it is larger than 64 MiB"), std::string::npos)
        << refused.err;
    EXPECT_EQ(readFile(victim), "someone's\n");
    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    unsetenv("ZDS4_SIMULATOR");
    for (const std::string &f : {victim, link, fifo, fresh, full})
        std::remove(f.c_str());
}

// Text that cannot be written is an error, the help's and the version's too.
TEST(ToolOutput, HelpAndVersionOnAFullDiskFail) {
    const std::pair<std::string, int> cases[] = {
        {std::string(ZDS4_TOOL_PROGRAM) + " --help", cli::kExitFile},
        {std::string(ZDS4_TOOL_PROGRAM) + " --version", cli::kExitFile},
        {std::string(ZDS4_TOOL_PROGRAM) + " get --help", cli::kExitFile},
        {std::string(ZDS4_TOOL_PROGRAM) + " record --help", cli::kExitFile},
        {std::string(ZDS4_SIM_PROGRAM) + " --help", 1},
        {std::string(ZDS4_SIM_PROGRAM) + " --version", 1},
    };
    for (const auto &[program, expected] : cases) {
        SCOPED_TRACE(program);
        const int status = std::system((program + " >/dev/full 2>/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), expected);
    }
}

} // namespace
} // namespace zds4::test
