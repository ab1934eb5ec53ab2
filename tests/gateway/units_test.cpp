// The gateway's parts without a broker: configuration, the point queue and
// the answers to requests on a simulated controller.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app.h"
#include "config.h"
#include "point_queue.h"
#include "requests.h"

namespace zds4::gateway {
namespace {

using nlohmann::json;

// Runs parseConfig as the program's main would, with a program name put in front as argv[0]. An
// empty result, as for --help, means there is no configuration to start with; a refused setting
// leaves as a ConfigError for the caller to catch.
std::optional<Config> parse(std::vector<std::string> args, std::string *help = nullptr) {
    args.insert(args.begin(), "zds4-gateway");
    std::vector<const char *> argv;
    // The pointers borrow the strings in args, so they are taken only after the insert above; a
    // later change to args could move the strings and leave them dangling.
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    std::ostringstream out;
    auto c = parseConfig(static_cast<int>(argv.size()), argv.data(), out);
    if (help)
        *help = out.str();
    return c;
}

// The environment belongs to the whole process, so a variable left by one test, or by the shell
// that started the run, would change what the next parse reads. A test that sets a further
// variable must add it to the list in SetUp.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *v : {"ZDS4_GATEWAY_BROKER", "ZDS4_GATEWAY_PASSWORD", "ZDS4_GATEWAY_USERNAME", "ZDS4_GATEWAY_RATE",
                              "ZDS4_GATEWAY_DEVICES"})
            unsetenv(v);
    }
    // Clearing again afterwards keeps the last test's variables from later suites and from the
    // programs they start.
    void TearDown() override { SetUp(); }
};

// Without a port, 1883 is taken. Brackets keep the colons of an IPv6 address apart from the one
// before the port: "[::1]:1885" gives host "::1", without brackets, and port 1885. The refused
// ports are an empty one, 0, 65536 (one past the 16-bit range) and digits with a letter behind
// them.
TEST_F(ConfigTest, BrokerAddresses) {
    struct Case {
        const char *text;
        const char *host; // null: refused
        int port;
    } cases[] = {
        {"plant-broker", "plant-broker", 1883}, {"10.0.0.5:1884", "10.0.0.5", 1884}, {"[::1]:1885", "::1", 1885},
        {"[fe80::1]", "fe80::1", 1883},        {"h:", nullptr, 0},               {"h:0", nullptr, 0},
        {"h:65536", nullptr, 0},               {"h:12a", nullptr, 0},            {":1883", nullptr, 0},
        {"[::1", nullptr, 0},                  {"[::1]x", nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh Config for each case, so that a port parsed earlier, such as 1885, cannot pass
        // for the default of the next address.
        Config config;
        if (!c.host) {
            EXPECT_THROW(parseBroker(c.text, config), ConfigError);
            continue;
        }
        parseBroker(c.text, config);
        EXPECT_EQ(config.host, c.host);
        EXPECT_EQ(config.port, c.port);
    }
}

// Each setting is given by a different set of sources, so each value shows who won: rate is 7 in
// the environment and 5 in the file, giving 5; chunk is 50 in the file and 20 on the command line,
// giving 20. The broker and devices come from the environment alone and the root from the file
// alone, so a stronger source that is silent on a setting does not reset it.
TEST_F(ConfigTest, CommandLineOverFileOverEnvironment) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const std::string file = ::testing::TempDir() + "gateway-" + std::to_string(getpid()) + ".conf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before parse reads it.
    std::ofstream(file) << "rate = 5\nchunk = 50\nroot = \"plant/line3\"\n";
    setenv("ZDS4_GATEWAY_BROKER", "envhost:2000", 1);
    setenv("ZDS4_GATEWAY_RATE", "7", 1);
    setenv("ZDS4_GATEWAY_DEVICES", "A1,B2", 1);
    const auto c = parse({"--config", file, "--chunk", "20"});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->host, "envhost");
    EXPECT_EQ(c->port, 2000);
    EXPECT_EQ(c->measureRate, 5);  // the file over the environment
    EXPECT_EQ(c->chunkPoints, 20u); // the command line over the file
    EXPECT_EQ(c->root, "plant/line3");
    EXPECT_EQ(c->devices, (std::vector<std::string>{"A1", "B2"}));
}

TEST_F(ConfigTest, PasswordOnlyFromEnvironmentOrFileAndNeverDescribed) {
    setenv("ZDS4_GATEWAY_PASSWORD", "s3cret-from-env", 1);
    auto c = parse({"--username", "line3"});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->password, "s3cret-from-env");
    // Only the beginning of the password is searched for, so a description that shortened it would
    // be caught as well.
    EXPECT_EQ(describe(*c).find("s3cret"), std::string::npos) << describe(*c);

    const std::string file = ::testing::TempDir() + "gateway-" + std::to_string(getpid()) + ".password";
    std::ofstream(file) << "from-file\n";
    // The variable is still set here, so this also shows that the password file wins over the
    // environment. The newline that ends the file is not part of the password.
    c = parse({"--username", "line3", "--password-file", file});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->password, "from-file");

    // On a command line it would show in every process listing.
    EXPECT_THROW(parse({"--username", "line3", "--password", "visible"}), ConfigError);
}

// Several rows are refused only for their combination: a certificate without its key, or a primary
// host without a Sparkplug group. The root, group, node id and host name become parts of MQTT
// topics, hence the rows with "+", "/" and empty levels.
TEST_F(ConfigTest, RefusedSettings) {
    const std::vector<std::vector<std::string>> refused = {
        {"--rate", "-1"},        {"--rate", "1001"},     {"--chunk", "0"},           {"--root", "a/+/b"},
        {"--root", "a/"},        {"--root", "a//b"},     {"--cert", "c.pem"},        {"--cert", "c", "--key", "k"},
        {"--broker", "h:99999"}, {"--password-file", "/nonexistent/pw", "--username", "u"},
        {"--sparkplug", "a/b"},  {"--sparkplug", "g", "--node-id", "n+1"}, {"--no-json", "--bcc"},
        {"--primary-host", "scada"}, {"--sparkplug", "g", "--primary-host", "scada/1"},
        {"--sparkplug", "g", "--primary-host", ""},
    };
    for (const auto &args : refused) {
        // The trace reads two words, so each row must hold at least two; a row with one would read
        // past the end of its vector.
        SCOPED_TRACE(args[0] + " " + args[1]);
        EXPECT_THROW(parse(args), ConfigError);
    }
    // Set only after the loop: with a password and no user name in force, most rows above would be
    // refused for that reason and prove nothing about their own setting.
    setenv("ZDS4_GATEWAY_PASSWORD", "x", 1);
    EXPECT_THROW(parse({}), ConfigError); // a password without a user name
}

TEST_F(ConfigTest, SecretsAreNeverEchoedAndNoSettingIsPassedOver) {
    // Other MQTT clients take -P; a stray word may be the secret itself.
    const std::pair<std::vector<std::string>, const char *> secrets[] = {
        {{"--username", "u", "--password", "s3cretPW"}, "--password-file"},
        {{"--password=s3cretPW"}, "--password-file"},
        {{"--username", "u", "-P", "s3cretPW"}, "not taken: -P, and 1 word"},
        {{"--pw=s3cretPW", "s3cretPW"}, "not taken: --pw, and 1 word"},
    };
    // The message may name an option but only count the loose words, since one of them can be the
    // secret: "-P s3cretPW" is reported as "-P, and 1 word". EXPECT_THROW would not give access to
    // the text, hence the try block.
    for (const auto &[args, said] : secrets) {
        try {
            parse(args);
            ADD_FAILURE() << "a password on the command line was taken";
        } catch (const ConfigError &e) {
            EXPECT_EQ(std::string(e.what()).find("s3cretPW"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
        }
    }
    const std::string file = ::testing::TempDir() + "gateway-keys-" + std::to_string(getpid()) + ".conf";
    struct Case {
        const char *text;
        const char *error; // null: taken
    } cases[] = {
        {"# plant 3\nrate = 5\nclient_id = \"line3\"\n", nullptr},
        {"rate = 5\n\npassword = s3cretPW\n", "line 3: a password is not taken"},
        {"rate = 5\nbogus = 1\n", "line 2: unknown setting \"bogus\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Opening the file again truncates it, so each case is read without the text of the one
        // before.
        std::ofstream(file) << c.text;
        try {
            parse({"--config", file});
            // Reached only when parse accepted the file, which is right just for the case without
            // an expected error.
            EXPECT_FALSE(c.error);
        } catch (const ConfigError &e) {
            // This check has to be fatal, because the next line hands c.error to find, which must
            // not get a null pointer.
            ASSERT_TRUE(c.error) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("s3cretPW"), std::string::npos) << e.what();
        }
    }
    const std::string pw = ::testing::TempDir() + "gateway-open-" + std::to_string(getpid()) + ".password";
    std::ofstream(pw) << "pw\n";
    // The modes are octal: 0644 lets everybody read the file, 0640 the group, 0600 the owner
    // alone. A readable password file is still used and leads to exactly one warning, not to a
    // refusal.
    for (const auto &[mode, warned] : {std::pair{0644, true}, {0640, true}, {0600, false}}) {
        // The mode is set by chmod because a newly created file gets its mode from the umask,
        // which differs between machines.
        chmod(pw.c_str(), static_cast<mode_t>(mode));
        const auto c = parse({"--username", "u", "--password-file", pw});
        ASSERT_TRUE(c);
        ASSERT_EQ(c->warnings.size(), warned ? 1u : 0u) << mode;
        for (const std::string &w : c->warnings)
            EXPECT_NE(w.find("chmod 600"), std::string::npos) << w;
    }
}

TEST_F(ConfigTest, HelpNamesTheTopicsAndVariables) {
    std::string help;
    // Asking for help yields no configuration, which tells the caller to stop; the text itself
    // goes to the stream that parse passes on.
    EXPECT_FALSE(parse({"--help"}, &help));
    for (const char *word : {"--broker", "--cafile", "ZDS4_GATEWAY_PASSWORD", "/measure", "/request", "/status",
                             "--sparkplug", "spBv1.0/GROUP/", "--no-json"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

// Every write to /dev/full fails for lack of space, but buffered output reports this only when it
// is flushed. A program that ignored the result of the flush would exit with 0 after printing
// nothing.
TEST(GatewayProgram, HelpAndVersionOnAFullDiskFail) {
    for (const char *args : {" --help", " --version"}) {
        SCOPED_TRACE(args);
        const int status = std::system((std::string(ZDS4_GATEWAY_PROGRAM) + args + " >/dev/full 2>/dev/null").c_str());
        // The status is split up first, since WEXITSTATUS means something only after a normal
        // exit. Comparing with exactly 1 also tells the failed write from the shell's 127 for a
        // program it cannot find.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
    }
}

// The payload repeats the number of points, so chunk(10) carries "p10" and a list of sent payloads
// shows which chunks went out and in what order.
Chunk chunk(uint64_t points) { return {"t", std::string("p").append(std::to_string(points)), points}; }

TEST(PointQueue, KeepsChunksInOrderUntilAcknowledged) {
    // Room for 100 points in all and a window of two chunks sent but not yet acknowledged.
    PointQueue q(100, 2);
    ASSERT_TRUE(q.enqueue({chunk(10), chunk(20), chunk(30)}));
    std::vector<std::string> sent;
    int nextMid = 1;
    auto send = [&](const Chunk &c, int *mid) {
        sent.push_back(c.payload);
        *mid = nextMid++;
        return true;
    };
    q.pump(send); // the window holds two
    EXPECT_EQ(sent, (std::vector<std::string>{"p10", "p20"}));
    // Sending frees nothing: the two chunks in flight count along with the waiting one, 10 + 20 +
    // 30 = 60. Points are given back only by the acknowledgement.
    EXPECT_EQ(q.pointsHeld(), 60u);
    // An id the queue did not send must leave the count alone. Only id 1, the chunk of 10 points,
    // brings the 60 down to 50 and opens the window for p30.
    q.acknowledged(99); // someone else's message
    q.acknowledged(1);
    EXPECT_EQ(q.pointsHeld(), 50u);
    q.pump(send);
    EXPECT_EQ(sent.back(), "p30");
    q.acknowledged(2);
    q.acknowledged(3);
    EXPECT_EQ(q.pointsHeld(), 0u);
    EXPECT_EQ(q.inFlight(), 0u);
}

// A cycle is taken whole or not at all. With 60 points held, the first 30 would fit but both make
// 120, so neither is kept and one chunk is still waiting. The limit itself is allowed: 60 + 40
// fills the queue to exactly 100.
TEST(PointQueue, RefusesACycleThatDoesNotFitWhole) {
    PointQueue q(100, 4);
    ASSERT_TRUE(q.enqueue({chunk(60)}));
    EXPECT_FALSE(q.enqueue({chunk(30), chunk(30)}));
    EXPECT_EQ(q.waiting(), 1u);
    EXPECT_TRUE(q.enqueue({chunk(40)}));
}

// A send that returns false ends the pump and leaves the chunk at the head, so p2 is not tried in
// that round and cannot overtake p1. The next pump starts with p1 again, which is why it appears
// twice.
TEST(PointQueue, AChunkThatDidNotGoOutStaysFirst) {
    PointQueue q(100, 4);
    ASSERT_TRUE(q.enqueue({chunk(1), chunk(2)}));
    std::vector<std::string> sent;
    q.pump([&](const Chunk &c, int *) {
        sent.push_back(c.payload);
        return false; // the broker went away
    });
    q.pump([&](const Chunk &c, int *mid) {
        sent.push_back(c.payload);
        *mid = static_cast<int>(c.points);
        return true;
    });
    EXPECT_EQ(sent, (std::vector<std::string>{"p1", "p1", "p2"}));
    EXPECT_EQ(q.inFlight(), 2u);
}

TEST(PointQueue, AnAcknowledgementBeforeSendReturnsCounts) {
    PointQueue q(100, 4);
    ASSERT_TRUE(q.enqueue({chunk(5)}));
    q.pump([&](const Chunk &, int *mid) {
        *mid = 7;
        // The acknowledgement comes from inside send, before pump has been told the id. The queue
        // therefore has to remember an id it does not know yet and match it once send returns 7; a
        // non-recursive lock held across send would deadlock here.
        q.acknowledged(7); // the network thread was quicker
        return true;
    });
    EXPECT_EQ(q.pointsHeld(), 0u);
    EXPECT_EQ(q.inFlight(), 0u);
}

// Requests against the second simulated controller.
class Requests : public ::testing::Test {
protected:
    // The tool, run beside for its lines, opens the first; one owner per controller.
    static void SetUpTestSuite() { setenv("ZDS4_SIMULATOR", "2", 1); }
    // The device lives as long as the fixture, which gtest builds anew for each test, so one
    // test's handle is released before the next opens the same controller.
    void SetUp() override {
        cli::DeviceOptions o;
        o.serial = "SIM00002";
        device_.emplace(o);
    }
    // Parsing throws if the reply is not valid JSON, which fails the test. The callback for buffer
    // requests runs no upload: it keeps the request for inspection and returns a fixed object.
    json ask(const std::string &payload) {
        return json::parse(answer(*device_, payload, [this](const BufferRequest &r) {
            buffered_ = r;
            return json{{"ran", true}};
        }));
    }
    // The tool's one line on standard error for the same call.
    static std::string toolLine(std::vector<std::string> args) {
        args.insert(args.begin(), "zds4");
        std::vector<const char *> argv;
        for (const std::string &a : args)
            argv.push_back(a.c_str());
        std::ostringstream out, err;
        // The tool runs inside this process with its streams captured; its exit code is dropped,
        // as only the error line is compared.
        cli::run(static_cast<int>(argv.size()), argv.data(), out, err);
        std::string line = err.str();
        // The line end is cut off because the "error" field of a reply carries none.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        return line;
    }

    std::optional<cli::Device> device_;
    // Stays empty until answer calls back, so it also shows whether a buffer request got past the
    // checks.
    std::optional<BufferRequest> buffered_;
};

// Function names are matched without regard to case and with or without the ZDS4_ prefix, while
// the reply gives the full name. An "id" in the request comes back unchanged, so a client can pair
// replies with requests.
TEST_F(Requests, GetAndSetAnswerWithTheValue) {
    EXPECT_EQ(ask(R"({"op": "set", "function": "OutTriggerDelay", "out": 1, "value": 2500})"),
              json::parse(R"({"ok": true, "function": "ZDS4_OutTriggerDelay", "out": 1, "value": 2500})"));
    EXPECT_EQ(ask(R"({"op": "get", "function": "outtriggerdelay", "out": 1, "id": 42})"),
              json::parse(R"({"ok": true, "function": "ZDS4_OutTriggerDelay", "out": 1, "value": 2500, "id": 42})"));
    EXPECT_EQ(ask(R"({"op": "get", "function": "ZDS4_CmnSamplingCycle"})")["value"].type(), json::value_t::number_unsigned);

    const json real = ask(R"({"op": "set", "function": "OutDecisionMax", "out": 0, "value": 1.5})");
    // Comparing for equality is sound here since 1.5 has an exact binary form.
    EXPECT_EQ(real["value"], 1.5) << real;
    EXPECT_EQ(ask(R"({"op": "get", "function": "OutDecisionMax", "out": 0})")["value"], 1.5);

    const json copy = ask(R"({"op": "set", "function": "ExecMemCopy", "value": [0, 1, 0]})");
    EXPECT_EQ(copy["value"], json::parse("[0, 1, 0]")) << copy;

    const json both = ask(R"({"op": "get", "function": "GetOutAll"})");
    ASSERT_TRUE(both["ok"]) << both;
    // Fatal, because the lines below index both elements of a constant array, where a missing
    // element is undefined behaviour.
    ASSERT_EQ(both["value"].size(), 2u);
    for (const char *key : {"output", "value", "strobe", "high", "go", "low", "alarm"})
        EXPECT_TRUE(both["value"][1].contains(key)) << key;
    // Outputs count from 0 in requests and array positions but from 1 in the "output" field, so
    // position 1 is output 2.
    EXPECT_EQ(both["value"][1]["output"], 2);
    EXPECT_TRUE(both["value"][0]["value"].is_number());
}

// The same call goes in as a JSON request and as tool arguments, and both must be refused in the
// same words. JSON types turn into the tool's text on the way: -5 matches "-5", and the array [0,
// 1] matches "0,1".
TEST_F(Requests, RefusalsCarryTheToolsLine) {
    struct Case {
        const char *request;
        std::vector<std::string> tool;
    } cases[] = {
        {R"({"op": "set", "function": "HeadPeakSearchMinLevel", "head": 0, "value": 401})",
         {"set", "HeadPeakSearchMinLevel", "401", "--head", "0"}},
        {R"({"op": "get", "function": "HeadSetupMod"})", {"get", "HeadSetupMod"}},
        {R"({"op": "get", "function": "ExecCaliburation"})", {"get", "ExecCaliburation"}},
        {R"({"op": "set", "function": "GetMeasureValue", "value": 1})", {"set", "GetMeasureValue", "1"}},
        {R"({"op": "set", "function": "OutTriggerDelay", "out": 0, "value": -5})", {"set", "OutTriggerDelay", "-5", "--out", "0"}},
        {R"({"op": "set", "function": "OutTriggerDelay", "out": 0, "value": 2.5})", {"set", "OutTriggerDelay", "2.5", "--out", "0"}},
        {R"({"op": "set", "function": "OutDecisionMax", "out": 0, "value": "lots"})", {"set", "OutDecisionMax", "lots", "--out", "0"}},
        {R"({"op": "get", "function": "HeadSetupMode", "head": 2})", {"get", "HeadSetupMode", "--head", "2"}},
        {R"({"op": "set", "function": "ExecMemCopy", "value": [0, 1]})", {"set", "ExecMemCopy", "0,1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const json reply = ask(c.request);
        EXPECT_EQ(reply["ok"], false);
        EXPECT_EQ(reply["error"], toolLine(c.tool));
    }
}

TEST_F(Requests, MalformedRequestsGetAnErrorReply) {
    struct Case {
        const char *request;
        const char *error;
    } cases[] = {
        {"", "zds4-gateway: the request is not JSON"},
        {"{\"op\": \"get\"", "zds4-gateway: the request is not JSON"},
        {"\xff\xfe", "zds4-gateway: the request is not JSON"},
        {"[1, 2]", "zds4-gateway: the request must be a JSON object such as {\"op\": \"get\", \"function\": \"HeadSetupMode\"}"},
        {"{}", "zds4-gateway: the request has no \"op\""},
        {R"({"op": 3})", "zds4-gateway: \"op\" must be a string, not 3"},
        {R"({"op": "reboot"})", "zds4-gateway: unknown op \"reboot\" (get, set or buffer)"},
        {R"({"op": "get"})", "zds4-gateway: the request has no \"function\""},
        {R"({"op": "get", "function": "HeadSetupMode", "head": -1})", "zds4-gateway: \"head\" must be a whole number from 0, not -1"},
        {R"({"op": "get", "function": "HeadSetupMode", "head": "0"})", "zds4-gateway: \"head\" must be a whole number from 0, not \"0\""},
        {R"({"op": "get", "function": "HeadSetupMode", "head": 99999999999})", "zds4-gateway: \"head\" is too large: 99999999999"},
        {R"({"op": "get", "function": "HeadSetupMode", "valeu": 1})", "zds4-gateway: the request has an unknown field \"valeu\""},
        {R"({"op": "set", "function": "HeadSetupMode"})", "zds4-gateway: the request has no \"value\""},
        {R"({"op": "set", "function": "HeadSetupMode", "value": null})", "zds4-gateway: \"value\" must be a number, not null"},
        {R"({"op": "buffer", "form": "fast"})", "zds4-gateway: \"form\" is normal, binary or rapid, not \"fast\""},
        {R"({"op": "buffer", "out": 2})", "zds4-gateway: \"out\" is 0 (OUT1) or 1 (OUT2), not 2"},
        // An index of the other kind, in the request's field names, not the tool's options.
        {R"({"op": "get", "function": "HeadSetupMode", "out": 0})", "zds4-gateway: ZDS4_HeadSetupMode takes \"head\", not \"out\""},
        {R"({"op": "get", "function": "OutSpan", "head": 1})", "zds4-gateway: ZDS4_OutSpan takes \"out\", not \"head\""},
        {R"({"op": "get", "function": "CmnSamplingCycle", "head": 0})",
         "zds4-gateway: ZDS4_CmnSamplingCycle takes neither \"head\" nor \"out\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const json reply = ask(c.request);
        // The whole object is compared, so a field beyond "ok" and "error" would fail too.
        EXPECT_EQ(reply, (json{{"ok", false}, {"error", c.error}}));
    }
    // Two of the requests above are buffer requests with a bad form or output; neither may reach
    // the callback.
    EXPECT_FALSE(buffered_);
}

// What anyone who may publish can send: refused with a reason, at once, before any deep walk or search.
TEST_F(Requests, HostileRequestsAreRefusedBeforeAnyWork) {
    // nested(3) gives "[[[]]]". Seventeen levels exceed the limit of 16 whether or not the
    // enclosing object counts; the fifteen used at the end stay within it either way.
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        std::string request;
        const char *error; // a part of the error line
    } cases[] = {
        {R"({"op": "get", "id": )" + nested(100000) + "}", "the request is 200021 bytes long; at most 65536"},
        {R"({"op": "get", "id": )" + nested(17) + "}", "nests arrays and objects more than 16 deep"},
        {R"({"op": "get", "function": ")" + std::string(60000, 'x') + R"("})", "\"function\" is 60000 bytes long"},
        {R"({"op": "get", "function": "Head\u0000SetupMode"})", "\"function\" holds a control character: \"Head\\u0000SetupMode\""},
        {R"({"op": "set", "function": "OutTriggerDelay", "out": 0, "value": "25\u00000"})", "\"value\" holds a control character"},
        {R"({"op": ")" + std::string(1000, 'o') + R"("})", "\"op\" is 1000 bytes long"},
        {R"({"op": "get", "function": "HeadSetupMode", ")" + std::string(50, 'k') + "\\u0000\": 1}", "\\u0000"},
    };
    for (const Case &c : cases) {
        // Cut to 80 characters, since a failure would otherwise print a request of up to 200 kB.
        SCOPED_TRACE(c.request.substr(0, 80));
        const auto start = std::chrono::steady_clock::now();
        const json reply = ask(c.request);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(reply["ok"], false);
        EXPECT_NE(reply["error"].get<std::string>().find(c.error), std::string::npos) << reply["error"];
        // The reply must stay short even for a name of 60000 bytes, so the error may give the
        // length of an oversized field but not its contents.
        EXPECT_LT(reply["error"].get<std::string>().size(), 300u) << reply["error"];
    }
    // Deep enough to be refused is still shallow enough to echo.
    EXPECT_EQ(ask(R"({"op": "get", "function": "CmnSamplingCycle", "id": )" + nested(15) + "}")["id"], json::parse(nested(15)));
}

TEST_F(Requests, BufferTakesPointsFormAndOutput) {
    EXPECT_EQ(ask(R"({"op": "buffer", "points": 300, "form": "binary", "out": 1})"),
              json::parse(R"({"ok": true, "value": {"ran": true}})"));
    // Fatal, as the lines below look into the optional.
    ASSERT_TRUE(buffered_);
    EXPECT_EQ(buffered_->settings.valueOf("ZDS4_BufferStoreNum"), 300);
    EXPECT_EQ(buffered_->form, cli::Form::Binary);
    EXPECT_EQ(buffered_->output, 1u);
    ask(R"({"op": "buffer"})"); // the console procedure's settings, uploaded in rapid form from OUT1
    // This second request replaced the first in buffered_, so 300 points, binary form and output 1
    // must all be gone. The expected count is read from fresh settings, so the test follows a
    // change of the default.
    EXPECT_EQ(buffered_->settings.valueOf("ZDS4_BufferStoreNum"), cli::BufferSettings{}.valueOf("ZDS4_BufferStoreNum"));
    EXPECT_EQ(buffered_->form, cli::Form::Rapid);
    EXPECT_EQ(buffered_->output, 0u);
}

} // namespace
} // namespace zds4::gateway
