// The zds4 program against zds4-sim on a pseudo-terminal: the real serial
// path, the program's own exit statuses, and state kept between invocations.
#include <gtest/gtest.h>

#include <sys/file.h>

#include <cstdlib>
#include <regex>

#include "cli_support.h"
#include "errors.h"
#include "sim_process.h"

namespace zds4::test {
namespace {

class ZdsOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.running());
        setenv("ZDS4_PORTS", ("PTYSIM=" + sim.path()).c_str(), 1);
        setenv("ZDS4_SIMULATOR", "0", 1);
    }
    void TearDown() override { unsetenv("ZDS4_PORTS"); }
    SimProcess sim{ZDS4_SIM_PROGRAM};
};

// --device takes a port's path as well as a serial number, as if the path were in ZDS4_PORTS; the
// same port named twice is the one device under the serial number listed first.
TEST_F(ZdsOverPty, DeviceTakesThePathOfAPort) {
    unsetenv("ZDS4_PORTS");
    const ToolRun byPath = runProgram({"--device", sim.path(), "get", "CmnSamplingCycle"});
    EXPECT_EQ(byPath.status, 0) << byPath.err;
    EXPECT_EQ(byPath.out, "3\n");
    setenv("ZDS4_PORTS", ("PTYSIM=" + sim.path()).c_str(), 1);
    const ToolRun listed = runProgram({"--device", sim.path(), "get", "CmnSamplingCycle"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    const ToolRun missing = runProgram({"--device", "/dev/zds4-missing", "get", "CmnSamplingCycle"});
    EXPECT_EQ(missing.status, cli::kExitNoDevice);
    EXPECT_NE(missing.err.find("zds4: no controller at /dev/zds4-missing (1 found: PTYSIM)"), std::string::npos)
        << missing.err;
}

TEST_F(ZdsOverPty, SettingsPersistBetweenRunsAndFailuresKeepTheirStatus) {
    const ToolRun list = runProgram({"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "0\tPTYSIM\n");

    struct Case {
        std::vector<std::string> set, get;
        std::string shown;
    };
    const Case cases[] = {
        {{"set", "HeadMeasuringRangePointB", "510", "--head", "1"}, {"get", "HeadMeasuringRangePointB", "--head", "1"}, "510"},
        {{"set", "OutDecisionMax", "-0.25", "--out", "1"}, {"get", "OutDecisionMax", "--out", "1"}, "-0.250000"},
        {{"set", "OutCycleTriggerTerm", "4096", "--out", "0"}, {"get", "OutCycleTriggerTerm", "--out", "0"}, "4096"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> set = c.set;
        set.insert(set.begin(), {"--device", "PTYSIM", "--bcc"});
        const ToolRun written = runProgram(set);
        ASSERT_EQ(written.status, 0) << written.err;
        const ToolRun read = runProgram(c.get);
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, c.shown + "\n");
    }
    const ToolRun dual = runProgram({"--json", "get", "GetOutAll", "--timeout", "2000"});
    EXPECT_EQ(dual.status, 0) << dual.err;
    EXPECT_TRUE(jsonParses(dual.out)) << dual.out;

    const ToolRun refused = runProgram({"set", "OutAverageTimes", "17", "--out", "0"});
    EXPECT_EQ(refused.status, cli::kExitUsage);
    EXPECT_EQ(refused.err, "ZDS4_OutAverageTimes: invalid parameter: 17 is outside the limits 0 to 16 (result 5)\n");
    const ToolRun unknown = runProgram({"get", "OutAverageTime"});
    EXPECT_EQ(unknown.status, cli::kExitUsage);
    EXPECT_EQ(unknown.err, "zds4: unknown function OutAverageTime; did you mean OutAverageTimes?\n");
    const ToolRun missing = runProgram({"--device", "A1234", "get", "OutAverageTimes"});
    EXPECT_EQ(missing.status, cli::kExitNoDevice);
    EXPECT_EQ(missing.err, "zds4: no controller with serial number A1234 (1 found: PTYSIM)\n");
    const ToolRun traced = runProgram({"--trace", "get", "CmnSamplingCycle"});
    EXPECT_NE(traced.err.find("*** ZDS4_CmnSamplingCycle() *** <Normal Complete> Get Data="), std::string::npos) << traced.err;
}

// One cycle uploaded in rapid form, then the same points read back in the other two forms.
TEST_F(ZdsOverPty, BufferedPointsAgreeInEveryForm) {
    const std::string csv = tempPath("pty-rapid.csv");
    const ToolRun run = runProgram({"buffer", "run", "--points", "400", "--poll", "20", "--csv", csv});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<int64_t> rapid = csvPoints(readFile(csv));
    ASSERT_EQ(rapid.size(), 400u);
    for (const char *form : {"normal", "binary"}) {
        const ToolRun read = runProgram({"buffer", "read", "--from", "1", "--to", "400", "--form", form, "--csv", "-"});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(csvPoints(read.out), rapid) << form;
    }
    const ToolRun json = runProgram({"--json", "buffer", "read", "--from", "391", "--to", "400"});
    EXPECT_TRUE(jsonParses(json.out)) << json.out;
    std::remove(csv.c_str());

    const std::string limits = "point,value\n1,0.500000\n2,-1.250000\n3,2.000000\n";
    ASSERT_EQ(runProgram({"limit", "set", "upper1", "-"}, limits).status, 0);
    const ToolRun back = runProgram({"limit", "get", "upper1", "-", "--from", "1", "--to", "3"});
    EXPECT_EQ(back.out, limits);
    // The controller judges the stored points against the limits written.
    const ToolRun count = runProgram({"get", "GetUpperLimit1JudgeCount", "--out", "0"});
    EXPECT_EQ(count.status, 0) << count.err;
}

// Ctrl-C in the middle of a cycle: the program stops buffering on the controller before it exits.
TEST_F(ZdsOverPty, CtrlCStopsBufferingBeforeTheProgramEnds) {
    const ToolRun run = runProgram({"buffer", "run", "--points", "96000", "--rate", "15", "--poll", "50"}, {}, 500);
    EXPECT_EQ(run.status, cli::kExitInterrupted);
    EXPECT_EQ(run.err, "zds4: interrupted; buffering stopped; no point was stored\n");
    EXPECT_EQ(runProgram({"get", "ExecBuffering"}).out, "0\n");
    EXPECT_EQ(runProgram({"get", "BufferStoreNum"}).out, "96000\n") << "the settings were written first";
}

// Outside a buffering cycle Ctrl-C ends the program at once, even while it waits for a
// controller that does not answer (here a pseudo-terminal nobody serves).
TEST(ZdsCtrlC, EndsAWaitForASilentControllerAtOnce) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    setenv("ZDS4_PORTS", (std::string("SILENT=") + ptsname(master)).c_str(), 1);
    setenv("ZDS4_SIMULATOR", "0", 1);
    const auto start = std::chrono::steady_clock::now();
    const ToolRun r = runProgram({"get", "HeadSetupMode"}, {}, 300);
    const auto took = std::chrono::steady_clock::now() - start;
    unsetenv("ZDS4_PORTS");
    close(master);
    EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
    EXPECT_LT(took, std::chrono::seconds(5)) << "the library's read time-out is 10 s";
}

// What a user with a real port meets first: each failure names the port, says what happened and
// what to do.
TEST(ZdsPortProblems, SayWhatHappenedAndWhatToDo) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string silent = ptsname(master);
    setenv("ZDS4_SIMULATOR", "0", 1);
    setenv("ZDS4_PORTS", ("SILENT=" + silent).c_str(), 1);
    const ToolRun quiet = runProgram({"--timeout", "300", "get", "HeadSetupMode"});
    EXPECT_EQ(quiet.status, cli::kExitCallFailed);
    EXPECT_TRUE(std::regex_match(quiet.err, std::regex("ZDS4_HeadSetupMode: invalid transfer or reply: no (complete )?reply "
                                                       "within 300 ms from " + silent + ": is the controller connected and "
                                                       "powered(, and the cable sound)?\\? \\(result 6\\)\n")))
        << quiet.err;
    // Held by another program: here this test, with the lock every owner of a port takes.
    const int holder = open(silent.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const ToolRun busy = runProgram({"get", "HeadSetupMode"});
    EXPECT_EQ(busy.status, cli::kExitCallFailed);
    EXPECT_EQ(busy.err, "ZDS4_OpenByIndex: device not opened: index 0: port busy: " + silent +
                            " is held by another program; close it, or find it with: fuser " + silent + " (driver status 3)\n");
    close(holder);
    setenv("ZDS4_PORTS", "DIR=/tmp", 1);
    const ToolRun directory = runProgram({"--device", "DIR", "get", "HeadSetupMode"});
    EXPECT_EQ(directory.err, "ZDS4_Open: device not opened: DIR: /tmp is a directory, not a serial port (driver status 3)\n");
    unsetenv("ZDS4_PORTS");
    close(master);
}

// A second simulator on the link of a running one refuses, naming it; the first keeps its link.
TEST(ZdsSimLink, ARunningSimulatorsLinkIsNotTakenOver) {
    const std::string link = tempPath("sim-link");
    std::remove(link.c_str());
    SimProcess first{ZDS4_SIM_PROGRAM, {"--link", link}};
    ASSERT_TRUE(first.running());
    const std::string errFile = tempPath("sim-link.err");
    const int status = std::system((std::string(ZDS4_SIM_PROGRAM) + " --link " + link + " >/dev/null 2>" + errFile).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string err = readFile(errFile);
    std::remove(errFile.c_str());
    EXPECT_TRUE(std::regex_match(err, std::regex("zds4-sim: " + link + " is the link of the simulator running as process "
                                                 "(\\d+) on " + first.path() + "; stop it \\(kill \\1\\) or choose another --link\n")))
        << err;
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(first.path(), target);
    first.stop(SIGTERM);
    EXPECT_NE(access(link.c_str(), F_OK), 0) << "the first removes its own link as it ends";
    // A link that a simulator left behind is taken.
    ASSERT_EQ(symlink("/dev/pts/zds4-gone", link.c_str()), 0);
    SimProcess second{ZDS4_SIM_PROGRAM, {"--link", link}};
    ASSERT_TRUE(second.running());
    char taken[256] = {};
    ASSERT_GT(readlink(link.c_str(), taken, sizeof taken - 1), 0);
    EXPECT_EQ(second.path(), taken);
    second.stop(SIGTERM);
}

} // namespace
} // namespace zds4::test
