// Nothing lost on output: the zds4 program against a full standard output, a
// CSV file that cannot be written to its end, and input without bounds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "cli_support.h"
#include "errors.h"

namespace zds4::test {
namespace {

// The program run by the shell with a redirection or limit of its own; standard error is returned.
ToolRun runShell(const std::string &commandLine) {
    const std::string errFile = tempPath("shell.err");
    const std::string line = "ZDS4_SIMULATOR=1 " + commandLine + " 2>" + errFile;
    const int status = std::system(line.c_str());
    ToolRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = readFile(errFile);
    std::remove(errFile.c_str());
    return r;
}

const std::string kTool = ZDS4_TOOL_PROGRAM;

// Every command that writes to standard output says so and fails when nothing could be written.
TEST(ZdsOutput, AFullStandardOutputIsAFailure) {
    const std::string kFull = "zds4: cannot write standard output: No space left on device";
    const std::string kReadAgain =
        "; the points stay stored in the controller: zds4 buffer read --from 1 --to 300 --out 0 --form rapid --csv FILE";
    struct Case {
        std::string args, line;
    };
    const Case cases[] = {
        {"list", kFull},
        {"--json get GetOutAll", kFull},
        {"get HeadSetupMode", kFull},
        {"measure --count 2 --interval 10", kFull},
        {"measure --count 2 --interval 10 --csv -", kFull},
        {"limit get upper1 - --to 10", kFull},
        {"functions", kFull},
        {"buffer run --points 300 --poll 10 --csv -", kFull + kReadAgain},
    };
    for (const Case &c : cases) {
        const ToolRun r = runShell(kTool + " " + c.args + " >/dev/full");
        EXPECT_EQ(r.status, cli::kExitFile) << c.args;
        EXPECT_EQ(r.err, c.line + "\n") << c.args;
    }
}

// A CSV file is replaced only when it was written to its end: a good file survives a failed save.
TEST(ZdsOutput, ACsvFileIsReplacedWhole) {
    const std::string csv = tempPath("whole.csv");
    const std::string good = "point,value\n1,0.500000\n";
    { std::ofstream(csv) << good; }
    // File size limit of 8 KiB (16 blocks of 512 bytes); SIGXFSZ ignored, so writes fail with EFBIG.
    const ToolRun cut = runShell("sh -c 'trap \"\" XFSZ; ulimit -f 16; exec " + kTool +
                                 " buffer run --points 3000 --poll 10 --csv " + csv + "'");
    EXPECT_EQ(cut.status, cli::kExitFile) << cut.err;
    EXPECT_EQ(cut.err, "zds4: cannot write " + csv +
                           ": File too large; the points stay stored in the controller: zds4 buffer read --from 1 "
                           "--to 3000 --out 0 --form rapid --csv FILE\n");
    EXPECT_EQ(readFile(csv), good) << "the file in place is untouched";
    const ToolRun limits = runShell("sh -c 'trap \"\" XFSZ; ulimit -f 16; exec " + kTool + " limit get upper1 " + csv +
                                    " --to 3000'");
    EXPECT_EQ(limits.status, cli::kExitFile) << limits.err;
    EXPECT_EQ(readFile(csv), good);
    const ToolRun whole = runShell(kTool + " limit get upper1 " + csv + " --to 2");
    EXPECT_EQ(whole.status, cli::kExitOk) << whole.err;
    EXPECT_EQ(readFile(csv), "point,value\n1,999.999999\n2,999.999999\n");
    // A link stays a link, and its file is replaced; /dev/stdout is written into, here appended to.
    const std::string link = tempPath("link.csv");
    std::remove(link.c_str());
    ASSERT_EQ(symlink(csv.c_str(), link.c_str()), 0);
    EXPECT_EQ(runShell(kTool + " limit get upper1 " + link + " --to 1").status, cli::kExitOk);
    char target[512] = {};
    EXPECT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(target, csv);
    EXPECT_EQ(readFile(csv), "point,value\n1,999.999999\n");
    EXPECT_EQ(runShell(kTool + " limit get upper1 /dev/stdout --to 1 >>" + csv).status, cli::kExitOk);
    EXPECT_EQ(readFile(csv), "point,value\n1,999.999999\npoint,value\n1,999.999999\n");
    struct stat st{};
    EXPECT_TRUE(lstat("/dev/stdout", &st) == 0 && S_ISLNK(st.st_mode)) << "/dev/stdout is still a link";
    std::remove(link.c_str());
    std::remove(csv.c_str());
}

// --json: a failure is a JSON object on standard output as well as a line on standard error.
TEST(ZdsOutput, JsonFailuresAreJsonObjects) {
    struct Case {
        std::vector<std::string> args;
        std::string json;
    };
    const Case cases[] = {
        {{"--json", "set", "HeadSetupMode", "3"},
         "{\"error\": \"ZDS4_HeadSetupMode: invalid parameter: 3 is outside the limits 0 to 1 (result 5)\", \"status\": 2, "
         "\"function\": \"ZDS4_HeadSetupMode\", \"result\": 5, \"controller_error\": 0}\n"},
        {{"--json", "buffer", "read", "--from", "5", "--to", "1"}, "{\"error\": \"zds4: --from 5 is after --to 1\", \"status\": 2}\n"},
        {{"--json", "--index", "7", "list", "x"},
         "{\"error\": \"zds4: unexpected argument x (see zds4 list --help)\", \"status\": 2}\n"},
    };
    setenv("ZDS4_SIMULATOR", "1", 1);
    for (const Case &c : cases) {
        const ToolRun r = runProgram(c.args);
        EXPECT_EQ(r.out, c.json);
        EXPECT_TRUE(jsonParses(r.out)) << r.out;
    }
}

// Input is read no further than the data can go, and only from a file or standard input.
TEST(ZdsOutput, LimitInputStopsAtItsBounds) {
    setenv("ZDS4_SIMULATOR", "1", 1);
    const ToolRun zero = runProgram({"limit", "set", "upper1", "/dev/zero"});
    EXPECT_EQ(zero.status, cli::kExitFile);
    EXPECT_EQ(zero.err, "zds4: cannot read /dev/zero: not a regular file (give a CSV file, or - for standard input)\n");
    const ToolRun endless = runShell("head -c 100000000 /dev/zero | " + kTool + " limit set upper1 -");
    EXPECT_EQ(endless.status, cli::kExitUsage);
    EXPECT_EQ(endless.err, "zds4: -:1: line longer than 256 characters\n");
    const std::string input = tempPath("many.csv");
    {
        std::ofstream file(input);
        for (int i = 1; i <= 96001; ++i)
            file << i << ",1\n" << (i == 96001 ? "not read\n" : "");
    }
    const ToolRun tooMany = runShell(kTool + " limit set upper1 - <" + input);
    EXPECT_EQ(tooMany.status, cli::kExitUsage);
    EXPECT_EQ(tooMany.err, "zds4: -:96001: point 96001 is outside 1 to 96000\n");
    std::remove(input.c_str());
}

} // namespace
} // namespace zds4::test
