// zds4's commands against the in-process simulated controller: every command,
// its output forms, its one-line failures and its exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <thread>

#include "cli_support.h"
#include "zds4_facts/no_controller.h"
#include "errors.h"
#include "interrupt.h"
#include "zds4_sim/simulated_transport.h"
#include "zds4_sim/controller.h"

namespace zds4::test {
namespace {

using cli::kExitCallFailed;
using cli::kExitNoDevice;
using cli::kExitOk;
using cli::kExitUsage;
using namespace std::string_literals;

// Runs the tool's commands in this process and compares exit status, standard output and standard
// error with exact text or patterns. SetUp provides two simulated controllers and resets the
// first, which is the one commands reach when neither --device nor --index is given. Tests steer
// that controller from behind through driver::withSimulatedController, to inject faults or to read
// its stored points without going through the tool. Environment variables, the interrupt request
// and the controllers outlive a single run, so steps within a test build on each other and SetUp
// restores the starting point.
class ZdsTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Overwrites any value from outside or from an earlier test, such as the "0" that the
        // failure test leaves behind.
        setenv("ZDS4_SIMULATOR", "2", 1);
        unsetenv("ZDS4_PORTS");
        driver::withSimulatedController(0, [](sim::Controller &c) {
            c.reset();
            c.clearFaults();
        });
        // A request left pending could end a later buffering run before its time.
        cli::clearInterrupt();
    }
    // Reads the simulator's own memory, so a test can check the tool's CSV against a source that
    // did not pass through the tool's reading or formatting. Values are in millionths, the unit
    // csvPoints returns; output 0 is OUT1 and 1 is OUT2.
    static std::vector<int32_t> storedPoints(unsigned output) {
        std::vector<int32_t> points;
        driver::withSimulatedController(0, [&](sim::Controller &c) { points = c.storedPoints(output); });
        return points;
    }
};

// The order matters because --index counts in it. Text output separates index and serial number by
// a tab, and JSON carries the same pairs.
TEST_F(ZdsTool, ListsTheControllersInDeviceListOrder) {
    const ToolRun r = runInProcess({"list"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, "0\tSIM00001\n1\tSIM00002\n");
    const ToolRun json = runInProcess({"--json", "list"});
    EXPECT_EQ(json.out, "[{\"index\": 0, \"serial\": \"SIM00001\"}, {\"index\": 1, \"serial\": \"SIM00002\"}]\n");
    // A serial number is shown escaped, never as control bytes that a terminal would act on.
    setenv("ZDS4_PORTS", "A\x1b[2J\xff=/dev/null", 1);
    // The port entry comes first and moves the simulated controllers to indexes 1 and 2. The ESC
    // byte and 0xff each appear as a four-character escape, while printable characters such as
    // "[2J" stay as they are.
    EXPECT_EQ(runInProcess({"list"}).out, "0\tA\\x1b[2J\\xff\n1\tSIM00001\n2\tSIM00002\n");
    const ToolRun escaped = runInProcess({"--json", "list"});
    // The raw byte 0xff would not be valid UTF-8, so the JSON form has to escape it as well to
    // stay parseable.
    EXPECT_TRUE(jsonParses(escaped.out)) << escaped.out;
    unsetenv("ZDS4_PORTS");
}

// A row of each engine written, then read back in text and in JSON.
TEST_F(ZdsTool, SetsAndGetsARowOfEachEngine) {
    // index holds the options that select a head or output, and is empty for a function that
    // belongs to the whole controller. shown is the value as the tool prints it, which differs
    // from value for reals.
    struct Case {
        std::vector<std::string> index;
        std::string name, value, shown;
    };
    // Reals come back with six decimals, whole numbers unchanged: "1.5" is shown as 1.500000, "9"
    // as 9. The rows also cover a name in lower case, a name with its ZDS4_ prefix, a negative
    // value that must not be taken for an option, and both trigger delays at their upper limits.
    const Case cases[] = {
        {{"--head", "1"}, "HeadSetupMode", "1", "1"},
        {{"--out", "1"}, "OutReflectionRate", "1.5", "1.500000"},
        {{"--out", "0"}, "outinnertriggerlevel", "-12.25", "-12.250000"},
        {{"--out", "1"}, "OutTriggerDelay", "10000000", "10000000"},
        {{}, "BufferTriggerDelay", "100000000", "100000000"},
        {{}, "ZDS4_CmnSamplingCycle", "9", "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> set{"set", c.name, c.value};
        set.insert(set.end(), c.index.begin(), c.index.end());
        const ToolRun written = runInProcess(set);
        ASSERT_EQ(written.status, kExitOk) << written.err;
        // A successful write is silent in text form; only --json reports the value.
        EXPECT_EQ(written.out, "");
        // --json is an option of the tool, not of the command, so it goes in front of "set". The
        // same value is simply written a second time.
        set.insert(set.begin(), "--json");
        const ToolRun writtenJson = runInProcess(set);
        EXPECT_TRUE(jsonParses(writtenJson.out)) << writtenJson.out;
        // The closing brace is part of the search, so a shown value of 1 cannot match 10 or 1.5.
        EXPECT_NE(writtenJson.out.find("\"value\": " + c.shown + "}"), std::string::npos) << writtenJson.out;
        std::vector<std::string> get{"get", c.name};
        get.insert(get.end(), c.index.begin(), c.index.end());
        const ToolRun read = runInProcess(get);
        EXPECT_EQ(read.status, kExitOk) << read.err;
        EXPECT_EQ(read.out, c.shown + "\n");
        get.insert(get.begin(), "--json");
        const ToolRun json = runInProcess(get);
        EXPECT_TRUE(jsonParses(json.out)) << json.out;
        EXPECT_NE(json.out.find("\"value\": " + c.shown + "}"), std::string::npos) << json.out;
    }
    // The other head was not touched.
    EXPECT_EQ(runInProcess({"get", "HeadSetupMode", "--head", "0"}).out, "0\n");
}

// The measured values are not fixed here, so patterns check the form: an optional minus sign,
// digits, a dot and six decimals.
TEST_F(ZdsTool, ReadsBothOutputsInOneExchange) {
    const ToolRun two = runInProcess({"get", "Get2OutMeasureValue"});
    EXPECT_EQ(two.status, kExitOk) << two.err;
    EXPECT_TRUE(std::regex_match(two.out, std::regex("OUT1 -?\\d+\\.\\d{6}\nOUT2 -?\\d+\\.\\d{6}\n"))) << two.out;
    const ToolRun all = runInProcess({"get", "GetOutAll"});
    // {2} demands two records and nothing after them, each with five flags that are 0 or 1.
    EXPECT_TRUE(std::regex_match(
        all.out, std::regex("(OUT[12] -?\\d+\\.\\d{6} strobe=[01] high=[01] go=[01] low=[01] alarm=[01]\n){2}")))
        << all.out;
    const ToolRun json = runInProcess({"--json", "get", "GetOutAll"});
    EXPECT_TRUE(jsonParses(json.out)) << json.out;
    // "-" as the CSV file sends the rows to standard output. The pattern allows one digit for the
    // sample number, so count has to stay below 10.
    const ToolRun measured = runInProcess({"measure", "--count", "3", "--interval", "10", "--csv", "-"});
    EXPECT_EQ(measured.status, kExitOk) << measured.err;
    EXPECT_TRUE(std::regex_match(measured.out, std::regex("sample,time_ms,out1,out2\n(\\d,\\d+,-?\\d+\\.\\d{6},-?\\d+\\.\\d{6}\n){3}")))
        << measured.out;
    const ToolRun measuredJson = runInProcess({"--json", "measure", "--count", "2", "--interval", "10"});
    EXPECT_TRUE(jsonParses(measuredJson.out)) << measuredJson.out;
}

// Every failure is one line naming the function, the result and its meaning, with a status of its kind.
TEST_F(ZdsTool, FailuresAreOneLineWithTheirExitStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string line;
    };
    // Lines starting with ZDS4_ and a function name report a call's result 5, those starting with
    // "zds4:" are the tool's own refusals. Both kinds end in kExitUsage when the arguments are at
    // fault; a controller that cannot be found gives kExitNoDevice and an unwritable file
    // kExitFile.
    const Case cases[] = {
        {{"set", "HeadPeakSearchMinLevel", "401", "--head", "0"}, kExitUsage,
         "ZDS4_HeadPeakSearchMinLevel: invalid parameter: 401 is outside the limits 100 to 400 (result 5)"},
        {{"set", "OutSpan", "10", "--out", "1"}, kExitUsage,
         "ZDS4_OutSpan: invalid parameter: 10.000000 is outside the limits 0.1 to 9.999999 (result 5)"},
        {{"set", "OutTriggerDelay", "-1", "--out", "0"}, kExitUsage,
         "ZDS4_OutTriggerDelay: invalid parameter: -1 is outside the limits 0 to 10000000 (result 5)"},
        {{"set", "ExecMemCopy", "3,5,3"}, kExitUsage,
         "ZDS4_ExecMemCopy: invalid parameter: byte 3 (3) outside the limits 0 to 2 (result 5)"},
        {{"get", "HeadSetupMode", "--head", "2"}, kExitUsage,
         "ZDS4_HeadSetupMode: invalid parameter: head 2 does not exist (0 or 1) (result 5)"},
        {{"get", "HeadSetupMod"}, kExitUsage, "zds4: unknown function HeadSetupMod; did you mean HeadSetupMode?"},
        {{"get", "Nothing"}, kExitUsage, "zds4: unknown function Nothing (zds4 functions lists them)"},
        {{"lst"}, kExitUsage, "zds4: unknown command lst (list, functions, get, set, measure, buffer, limit, record or replay)"},
        {{"--bcc", "buffer", "fetch"}, kExitUsage, "zds4: unknown command fetch (run or read)"},
        {{"get", "ExecCaliburation"}, kExitUsage,
         "zds4: ZDS4_ExecCaliburation cannot be read (write only); use: zds4 set ExecCaliburation VALUE"},
        {{"set", "GetMeasureValue", "1"}, kExitUsage,
         "zds4: ZDS4_GetMeasureValue cannot be written (read only); use: zds4 get GetMeasureValue"},
        {{"get", "HeadSetupMode", "--out", "0"}, kExitUsage, "zds4: ZDS4_HeadSetupMode takes --head, not --out"},
        {{"get", "CmnSamplingCycle", "--head", "0"}, kExitUsage, "zds4: ZDS4_CmnSamplingCycle takes neither --head nor --out"},
        {{"set", "HeadSetupMode", "one"}, kExitUsage, "zds4: ZDS4_HeadSetupMode takes a whole number from 0, not \"one\""},
        {{"--device", "SIM00009", "get", "HeadSetupMode"}, kExitNoDevice,
         "zds4: no controller with serial number SIM00009 (2 found: SIM00001 SIM00002)"},
        {{"--index", "2", "get", "HeadSetupMode"}, kExitNoDevice, "zds4: no controller at index 2 (2 found: SIM00001 SIM00002)"},
        {{"buffer", "read", "--from", "5", "--to", "4"}, kExitUsage, "zds4: --from 5 is after --to 4"},
        {{"buffer", "read", "--from", "0", "--to", "4"}, kExitUsage, "zds4: points 0 to 4 are outside 1 to 99999"},
        {{"limit", "get", "upper1", "-", "--from", "1", "--to", "96001"}, kExitUsage,
         "zds4: points 1 to 96001 are outside 1 to 96000"},
        // The CSV file is checked before a cycle starts.
        {{"buffer", "run", "--csv", "/nonexistent/dir/x.csv"}, cli::kExitFile,
         "zds4: cannot write /nonexistent/dir/x.csv: No such file or directory"},
        {{"limit", "get", "upper3", "-"}, kExitUsage, "zds4: unknown limit set upper3 (upper1, upper2, lower1 or lower2)"},
        {{"buffer", "run", "--points", "0"}, kExitUsage, "zds4: --points takes 1 to 96000 (ZDS4_BufferStoreNum), not 0"},
        {{"buffer", "run", "--trigger-delay", "-1"}, kExitUsage,
         "zds4: --trigger-delay takes 0 to 100000000 (ZDS4_BufferTriggerDelay), not -1"},
        // The option parser's complaints in the tool's words, naming the help to read.
        {{"buffer", "run", "--form", "fast"}, kExitUsage,
         "zds4: --form takes normal, binary or rapid, not \"fast\" (see zds4 buffer run --help)"},
        {{"buffer", "read", "--from", "1", "--to", "2", "--out", "2"}, kExitUsage,
         "zds4: --out takes 0 to 1, not \"2\" (see zds4 buffer read --help)"},
        {{"buffer", "read", "--from", "abc", "--to", "2"}, kExitUsage,
         "zds4: --from takes a whole number, not \"abc\" (see zds4 buffer read --help)"},
        {{"measure", "--count", "-1"}, kExitUsage, "zds4: --count takes a whole number from 0, not \"-1\" (see zds4 measure --help)"},
        {{"get"}, kExitUsage, "zds4: NAME is required (see zds4 get --help)"},
        {{"list", "extra"}, kExitUsage, "zds4: unexpected argument extra (see zds4 list --help)"},
        {{"--device", "A", "--index", "1", "list"}, kExitUsage,
         "zds4: --device and --index cannot be given together (see zds4 list --help)"},
    };
    for (const Case &c : cases) {
        const ToolRun r = runInProcess(c.args);
        EXPECT_EQ(r.status, c.status) << c.line;
        // Comparing the whole of standard error also proves that nothing is printed before or
        // after the line.
        EXPECT_EQ(r.err, c.line + "\n");
    }
    // Nothing was written by a refused value, and no refused cycle started buffering.
    EXPECT_EQ(runInProcess({"get", "HeadPeakSearchMinLevel", "--head", "0"}).out, "100\n");
    EXPECT_EQ(runInProcess({"get", "GetBufferState", "--out", "0"}).out, "0\n");

    // A controller's error reply carries its code and meaning.
    driver::withSimulatedController(0, [](sim::Controller &c) {
        // The simulated controller answers with an error reply, which the tool shows as code 06.
        // The command itself is valid, hence kExitCallFailed rather than kExitUsage.
        c.injectFault({sim::Fault::Kind::ErrorCode, static_cast<uint32_t>(sim::ErrorCode::OutOfRange)});
    });
    const ToolRun refused = runInProcess({"set", "HeadSetupMode", "1", "--head", "0"});
    EXPECT_EQ(refused.status, kExitCallFailed);
    EXPECT_EQ(refused.err, "ZDS4_HeadSetupMode: controller error 06: value outside its limits (result 4)\n");

    // A reply that fails its check says so, naming the controller.
    driver::withSimulatedController(0, [](sim::Controller &c) { c.injectFault({sim::Fault::Kind::WrongBcc}); });
    // --bcc asks for the checked form of the exchange, the one in which a wrong BCC can be
    // noticed.
    const ToolRun spoiled = runInProcess({"--bcc", "get", "HeadSetupMode"});
    EXPECT_EQ(spoiled.status, kExitCallFailed);
    EXPECT_EQ(spoiled.err, "ZDS4_HeadSetupMode: invalid transfer or reply: the reply from controller SIM00001 failed its "
                           "check (BCC): noise on the line? check the cable (result 6)\n");

    // The variable takes effect at the next run in the same process, so this get finds no
    // controller at all.
    setenv("ZDS4_SIMULATOR", "0", 1);
    const ToolRun none = runInProcess({"get", "HeadSetupMode"});
    EXPECT_EQ(none.status, kExitNoDevice);
    EXPECT_EQ(none.err, "zds4: no controller at index 0 (" + facts::noControllerHint() + ")\n");

    // Configuration the library ignores is said once on standard error, and lists nothing.
    struct Ignored {
        const char *simulator, *ports, *warning;
    };
    // The first three rows fail as a device count: not a number, above 99, below 0. The last has a
    // valid count of 0 but a port path that does not exist, so its warning names ZDS4_PORTS
    // instead.
    const Ignored ignored[] = {
        {"abc", "", "zds4: ZDS4_SIMULATOR: \"abc\" is not a number of devices from 0 to 99\n"},
        {"1000", "", "zds4: ZDS4_SIMULATOR: \"1000\" is not a number of devices from 0 to 99\n"},
        {"-1", "", "zds4: ZDS4_SIMULATOR: \"-1\" is not a number of devices from 0 to 99\n"},
        {"0", "A=/dev/zds4-missing", "zds4: ZDS4_PORTS: entry \"A=/dev/zds4-missing\" left out: No such file or directory\n"},
    };
    for (const Ignored &i : ignored) {
        setenv("ZDS4_SIMULATOR", i.simulator, 1);
        setenv("ZDS4_PORTS", i.ports, 1);
        // An empty list says once, after the warnings, where the tool looked and what to try.
        const ToolRun r = runInProcess({"list"});
        // An empty list is a valid answer and exits with kExitOk, although the explanation goes to
        // standard error.
        EXPECT_EQ(r.status, kExitOk);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, i.warning + ("zds4: " + facts::noControllerHint() + "\n"));
        const ToolRun get = runInProcess({"get", "HeadSetupMode"});
        // The warning appears once in each run, not once in the life of the process, so this
        // second run must print it again.
        EXPECT_EQ(get.err, i.warning + ("zds4: no controller at index 0 (" + facts::noControllerHint() + ")\n"));
    }
    unsetenv("ZDS4_PORTS");
}

// A buffering cycle in each form: the CSV holds exactly the points the controller stored.
TEST_F(ZdsTool, BufferingCycleInEachFormGivesTheStoredPoints) {
    for (const char *form : {"normal", "binary", "rapid"}) {
        SCOPED_TRACE(form);
        const std::string csv = tempPath(std::string(form) + ".csv");
        // 300 points with a poll every 10 ms keep the cycle short, and the final data point must
        // equal the number asked for.
        const ToolRun r = runInProcess({"buffer", "run", "--points", "300", "--poll", "10", "--form", form, "--csv", csv});
        ASSERT_EQ(r.status, kExitOk) << r.err;
        EXPECT_EQ(r.out, "final data point 300, 300 points written to " + csv + "\n");
        const std::vector<int32_t> stored = storedPoints(0);
        ASSERT_EQ(stored.size(), 300u);
        // The stored int32_t values are widened so that both vectors have the same type. csvPoints
        // returns an empty vector for a malformed file, which cannot equal 300 points.
        EXPECT_EQ(csvPoints(readFile(csv)), std::vector<int64_t>(stored.begin(), stored.end()));
        std::remove(csv.c_str());
        EXPECT_EQ(runInProcess({"get", "ExecBuffering"}).out, "0\n") << "buffering is stopped";
    }
    // The points stay readable, on OUT2 as well, and in JSON.
    const ToolRun out2 = runInProcess({"buffer", "read", "--from", "11", "--to", "20", "--out", "1", "--form", "normal", "--csv", "-"});
    const std::vector<int32_t> stored = storedPoints(1);
    // Point numbers start at 1 and the vector at 0, so points 11 to 20 are elements 10 to 19; the
    // end iterator, 20, is excluded.
    EXPECT_EQ(csvPoints(out2.out, 11), std::vector<int64_t>(stored.begin() + 10, stored.begin() + 20));
    const ToolRun json = runInProcess({"--json", "buffer", "read", "--from", "1", "--to", "300", "--form", "binary"});
    EXPECT_TRUE(jsonParses(json.out));
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // output begins with this text.
    EXPECT_EQ(json.out.rfind("{\"output\": 1, \"form\": \"binary\", \"first_point\": 1, \"count\": 300, \"points\": [", 0), 0u);
    // The settings were written with the console procedure's values where no option was given.
    EXPECT_EQ(runInProcess({"get", "BufferingType"}).out, "1\n");
    EXPECT_EQ(runInProcess({"get", "BufferTriggerPoint"}).out, "1\n");
}

// Ctrl-C, or a wait longer than --max-wait, stops buffering before the tool exits.
TEST_F(ZdsTool, InterruptOrTimeOutStopsBuffering) {
    // 96000 points at rate 15 would take years.
    std::thread ctrlC([] {
        // The delay lets the run start its cycle, so that the request arrives during the wait for
        // points.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cli::requestInterrupt();
    });
    const ToolRun interrupted = runInProcess({"buffer", "run", "--points", "96000", "--rate", "15", "--poll", "50"});
    // Joined before the checks, because destroying a thread that is still joinable would end the
    // whole test program.
    ctrlC.join();
    EXPECT_EQ(interrupted.status, cli::kExitInterrupted);
    EXPECT_EQ(interrupted.err, "zds4: interrupted; buffering stopped; no point was stored\n");
    // The request is cleared by hand, since the commands below run in the same process and the
    // next one must end by its time-out, not by this interrupt.
    cli::clearInterrupt();
    EXPECT_EQ(runInProcess({"get", "ExecBuffering"}).out, "0\n");

    // With a limit of 0 s the wait is over almost at once, long before the slow cycle could
    // finish.
    const ToolRun late = runInProcess({"buffer", "run", "--points", "96000", "--rate", "15", "--poll", "10", "--max-wait", "0"});
    EXPECT_EQ(late.status, cli::kExitWaitTimedOut);
    EXPECT_EQ(late.err, "zds4: buffering did not finish within 0 s (--max-wait); buffering stopped\n");
    EXPECT_EQ(runInProcess({"get", "ExecBuffering"}).out, "0\n");
}

// --timeout reaches the link through the maintenance entry: a controller that does not answer costs
// that long, not the ten seconds the port is set up with.
TEST_F(ZdsTool, TimeoutShortensTheWaitForAReply) {
    driver::withSimulatedController(0, [](sim::Controller &c) { c.injectFault({sim::Fault::Kind::NoReply}); });
    const auto start = std::chrono::steady_clock::now();
    const ToolRun r = runInProcess({"--timeout", "200", "--bcc", "get", "HeadSetupMode"});
    // 5 s lies well above the 200 ms asked for and below the default of 10000 ms, so a slow
    // machine passes but an option without effect does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(r.status, kExitCallFailed);
    // Which of the two the reader meets first depends on the machine's load: its read time-out or
    // the whole reply's bound.
    EXPECT_TRUE(std::regex_match(r.err, std::regex("ZDS4_HeadSetupMode: invalid transfer or reply: no (complete )?reply "
                                                   "within 200 ms from controller SIM00001: is the controller connected "
                                                   "and powered(, and the cable sound)?\\? \\(result 6\\)\n")))
        << r.err;
    setenv("ZDS4_MAINTENANCE_CODE", "XXXX", 1);
    const ToolRun wrongCode = runInProcess({"--timeout", "200", "get", "HeadSetupMode"});
    unsetenv("ZDS4_MAINTENANCE_CODE");
    // The fault was used up by the first command, so this one gets its reply. A code that differed
    // between tool and library would show up here as a failure.
    EXPECT_EQ(wrongCode.status, kExitOk) << "tool and library read the same code: " << wrongCode.err;
}

TEST_F(ZdsTool, LimitDataGoesToAndFromCsv) {
    const std::string in = tempPath("limits-in.csv"), out = tempPath("limits-out.csv");
    // Covers the values most easily spoiled on the way: both extremes, zero, and -0.000250, whose
    // sign is lost if only the whole part is looked at.
    const std::string csv = "point,value\n1,1.500000\n2,-0.000250\n3,999.999999\n4,-999.999999\n5,0.000000\n";
    { std::ofstream(in) << csv; }
    ASSERT_EQ(runInProcess({"limit", "set", "lower2", in}).status, kExitOk);
    // Without --from the read starts at point 1, so --to 5 returns exactly the five points
    // written.
    const ToolRun got = runInProcess({"limit", "get", "lower2", out, "--to", "5"});
    EXPECT_EQ(got.status, kExitOk) << got.err;
    // Text equality, header included: what limit get writes can be given back to limit set
    // unchanged.
    EXPECT_EQ(readFile(out), csv);
    // The other sets keep their own data; by default as many points as buffering stores.
    ASSERT_EQ(runInProcess({"set", "BufferStoreNum", "3"}).status, kExitOk);
    // No --to is given, so BufferStoreNum decides that three rows come back. They still hold
    // 999.999999, which shows that writing lower2 left upper1 alone.
    EXPECT_EQ(runInProcess({"limit", "get", "upper1", "-"}).out, "point,value\n1,999.999999\n2,999.999999\n3,999.999999\n");

    struct Bad {
        std::string content, line;
    };
    const Bad bads[] = {
        {"point,value\n1,1\n3,2\n", in + ":3: point 3 does not follow point 1"},
        {"1,1000\n", in + ":1: the value is beyond +-999.999999"},
        {"1,0.1234567\n", in + ":1: the value is not a number with at most six decimals"},
        {"1;2\n", in + ":1: expected point,value"},
        {"point,value\n", in + " holds no point,value lines"},
        // The last point number there is: refused at once, so the next line cannot start afresh.
        {"4294967295,1\n1,2\n", in + ":1: point 4294967295 is outside 1 to 96000"},
        {"96000,1\n96001,2\n", in + ":2: point 96001 is outside 1 to 96000"},
    };
    for (const Bad &b : bads) {
        { std::ofstream(in) << b.content; }
        const ToolRun r = runInProcess({"limit", "set", "upper2", in});
        // Bad content is a usage error; kExitFile is kept for files that cannot be opened, as
        // checked further down.
        EXPECT_EQ(r.status, kExitUsage);
        EXPECT_EQ(r.err, "zds4: " + b.line + "\n");
    }
    // A spreadsheet's CSV: byte order mark, its own capitals, CR LF line ends.
    { std::ofstream(in) << "\xEF\xBB\xBFPoint,Value\r\n7,0.5\r\n8,-0.25\r\n"; }
    // The data starts at point 7: a file may begin at any point in range, as long as the following
    // ones are consecutive.
    const ToolRun spreadsheet = runInProcess({"limit", "set", "upper2", in});
    EXPECT_EQ(spreadsheet.status, kExitOk) << spreadsheet.err;
    EXPECT_EQ(runInProcess({"limit", "get", "upper2", "-", "--from", "7", "--to", "8"}).out,
              "point,value\n7,0.500000\n8,-0.250000\n");
    // The first command lacks a file to read, the second a directory to write into; both end in
    // the same status.
    EXPECT_EQ(runInProcess({"limit", "set", "upper2", tempPath("missing.csv")}).status, cli::kExitFile);
    EXPECT_EQ(runInProcess({"limit", "get", "upper2", "/nonexistent/dir/x.csv"}).status, cli::kExitFile);
    std::remove(in.c_str());
    std::remove(out.c_str());
}

TEST_F(ZdsTool, FunctionListComesFromTheLibrarysTables) {
    const ToolRun names = runInProcess({"functions", "--names"});
    // One name on each line, so the newlines count the functions. The number has to be changed
    // here when the library's tables gain or lose one.
    EXPECT_EQ(std::count(names.out.begin(), names.out.end(), '\n'), 110);
    // Columns squeezed to one blank: name, ordinal, kind, index, direction, limits.
    const std::string table = std::regex_replace(runInProcess({"functions"}).out, std::regex(" +"), " ");
    // Each row is searched with a newline on both sides, so it must match a complete line. The
    // samples cover whole numbers, reals, three limits in one row, a dash for no index, and a
    // function without numeric limits.
    for (const char *row : {"HeadPeakSearchMinLevel 113 integer head read/write 100 to 400",
                            "OutFixedValueInput 53 real out read/write -10.8 to 10.8",
                            "OutSpan 114 real out read/write 0.1 to 9.999999",
                            "BufferTriggerDelay 117 long - read/write 0 to 100000000",
                            "ExecMemCopy 76 integer - write 0 to 15, 0 to 15, 0 to 2",
                            "ExecCaliburation 19 integer head write 0 to 4",
                            "GetLightWaveData 21 integer head read 0 to 1023",
                            "GetOutAll 72 dual - read (two records of text)"})
        EXPECT_NE(table.find("\n"s + row + "\n"), std::string::npos) << row;
    const ToolRun json = runInProcess({"--json", "functions"});
    EXPECT_TRUE(jsonParses(json.out));
    const ToolRun namesJson = runInProcess({"--json", "functions", "--names"});
    EXPECT_TRUE(jsonParses(namesJson.out)) << namesJson.out;
    // Matches at the start only, which fixes the order of the first two names as well as their
    // spelling.
    EXPECT_EQ(namesJson.out.rfind("[\"HeadSetupMode\", \"HeadFloodLightAjust\", ", 0), 0u) << namesJson.out;
    // --long: what each function is and, where known, what its values are, one line each.
    const ToolRun described = runInProcess({"functions", "--long"});
    EXPECT_EQ(std::count(described.out.begin(), described.out.end(), '\n'), 110);
    // This output is not squeezed, so the two blanks after each name are part of what is checked.
    // The newline put in front of the text lets the very first line match too.
    for (const char *row : {"HeadSetupMode  (integer, read/write): installation mode; 0 to 1",
                            "GetBufferState  (integer, read): buffering state of the output; 3 once the configured number "
                            "of points is stored, 0 to 3",
                            "ExecMemCopy  (integer, write): memory copy; three values: source memory number, destination "
                            "memory number, copy command, 0 to 15, 0 to 15, 0 to 2",
                            "GetOutAll  (dual, read): measurement value and six output states of OUT1 and of OUT2"})
        EXPECT_NE(("\n" + described.out).find(std::string("\n").append(row).append("\n")), std::string::npos) << row;
    const ToolRun describedJson = runInProcess({"--json", "functions", "--long"});
    EXPECT_TRUE(jsonParses(describedJson.out));
}

// Help that was asked for goes to standard output with kExitOk, while a call that cannot be
// carried out ends in kExitUsage.
TEST_F(ZdsTool, HelpIsCompleteForEveryCommand) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> mentions;
    };
    // Only the words are looked for, not their layout, so help can be reworded freely as long as
    // each option, argument and key fact is still named. A new option needs its entry added here
    // by hand.
    const Case cases[] = {
        {{"--help"}, {"--device", "--index", "--bcc", "--timeout", "--trace", "--json", "list", "functions", "get", "set",
                      "measure", "buffer", "limit", "Exit status", "whole reply", "default 10000"}},
        {{"get", "--help"}, {"NAME", "--head", "--out", "--device SERIAL", "--bcc", "--timeout MS", "Exit status"}},
        {{"set", "--help"}, {"NAME", "VALUE", "--head", "--out"}},
        {{"measure", "--help"}, {"--count", "--interval", "--csv"}},
        {{"buffer", "run", "--help"}, {"--cycle", "--rate", "--points", "--trigger-delay", "--trigger-point", "--event",
                                       "--form", "--csv", "--max-wait", "Ctrl-C"}},
        {{"buffer", "read", "--help"}, {"--from", "--to", "--form", "--out", "--csv"}},
        {{"limit", "get", "--help"}, {"SET", "FILE", "--from", "--to"}},
        {{"limit", "set", "--help"}, {"SET", "FILE"}},
    };
    for (const Case &c : cases) {
        const ToolRun r = runInProcess(c.args);
        EXPECT_EQ(r.status, kExitOk);
        for (const std::string &m : c.mentions)
            EXPECT_NE(r.out.find(m), std::string::npos) << c.args[0] << " help lacks " << m;
    }
    // Without a command there is nothing to run, so this counts as wrong use even though no
    // argument is invalid.
    EXPECT_EQ(runInProcess({}).status, kExitUsage);
    EXPECT_EQ(runInProcess({"buffer", "run", "--form", "fast"}).status, kExitUsage);
    EXPECT_EQ(runInProcess({"buffer", "read", "--from", "1", "--to", "2", "--out", "2"}).status, kExitUsage);
    EXPECT_EQ(runInProcess({"--device", "A", "--index", "1", "list"}).status, kExitUsage);
}

} // namespace
} // namespace zds4::test
