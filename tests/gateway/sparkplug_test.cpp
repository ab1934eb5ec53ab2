// The gateway as a Sparkplug B edge node against a real mosquitto, read by a
// host application whose decoder is not ours: the npm package sparkplug-payload
// (tests/gateway/sparkplug/host.js) decodes what arrives and checks the
// format's rules; commands are encoded by the same package.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "ZDS4_DLL.h"
#include "broker.h"
#include "catalogue.h"
#include "gateway.h"
#include "sparkplug_b.pb.h"
#include "sparkplug_payload.h"
#include "sparkplug_state.h"
#include "subscriber.h"
#include "wait_for.h"
#ifdef ZDS4_SIM_PROGRAM
#include "sim_process.h"
#endif

namespace zds4::gateway {
namespace {

using nlohmann::json;
using test::Broker;
using test::Received;
using test::Subscriber;
using Clock = std::chrono::steady_clock;

const std::string kHostScript = std::string(ZDS4_SPARKPLUG_HOST) + "/host.js";

std::string base64(const std::string &bytes) {
    static const char *abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<uint8_t>(bytes[i + 2]);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return out;
}

std::string unbase64(const std::string &text) {
    std::string out;
    uint32_t n = 0;
    int bits = 0;
    for (char c : text) {
        const char *abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char *at = c ? std::strchr(abc, c) : nullptr;
        if (!at)
            continue;
        n = (n << 6) | static_cast<uint32_t>(at - abc);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((n >> bits) & 0xff);
        }
    }
    return out;
}

// A folder of the test's own for the files it hands to the host script.
struct Scratch {
    Scratch() {
        char tmpl[] = "/tmp/zds4-sparkplug-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string write(const std::string &name, const std::string &text) const {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    std::string dir;
};

std::string node(const std::string &args) {
    const std::string command = "SPARKPLUG_DECODER_DIR='" ZDS4_SPARKPLUG_DECODER_DIR "' node '" + kHostScript + "' " + args;
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The settings' names and kinds as the catalogue has them, for the host's type check.
std::string settingsFile(const Scratch &s) {
    json all = json::array();
    for (const cli::FunctionInfo &f : cli::functions()) {
        if (f.engine == cli::Engine::Dual)
            continue;
        const cli::IndexKind k = f.index();
        all.push_back({{"name", std::string(f.shortName())}, {"engine", cli::engineName(f.engine)},
                       {"index", k == cli::IndexKind::Head ? "head" : k == cli::IndexKind::Out ? "out" : "none"},
                       {"memcopy", f.kind == cli::Kind::MemCopy}, {"readable", f.readable()}});
    }
    return s.write("settings.json", all.dump());
}

// What the host application makes of every message so far: {"violations", "messages"}.
json hostReads(const std::vector<Received> &messages) {
    Scratch s;
    std::string lines;
    for (const Received &r : messages)
        lines += json{{"topic", r.topic}, {"payload", base64(r.payload)}}.dump() + "\n";
    const std::string out = node("check '" + s.write("messages.jsonl", lines) + "' '" + settingsFile(s) + "'");
    json j = json::parse(out, nullptr, false);
    return j.is_discarded() ? json{{"violations", {"the host script said: " + out}}, {"messages", json::array()}} : j;
}

// A payload encoded by the package.
std::string encoded(const json &payload) {
    Scratch s;
    return unbase64(node("encode '" + s.write("payload.json", payload.dump()) + "'"));
}

class Sparkplug : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string install = std::string(ZDS4_SPARKPLUG_HOST) + "/install-decoder.sh '" ZDS4_SPARKPLUG_DECODER_DIR "'";
        decoderReady = std::system(install.c_str()) == 0;
    }
    void SetUp() override { ASSERT_TRUE(decoderReady) << "the npm package sparkplug-payload could not be installed"; }

    static bool waitFor(const std::function<bool()> &event) { return test::waitFor(event); }
    static size_t count(Subscriber &host, const std::string &topic) { return host.messages(topic).size(); }

    static inline bool decoderReady = false;
};

Config nodeConfig(int port, const std::string &node, double rate) {
    Config c;
    c.host = "127.0.0.1";
    c.port = port;
    c.root = "plant/" + node;
    c.clientId = "gateway-" + node;
    c.measureRate = rate;
    c.reconnectMinS = 1;
    c.reconnectMaxS = 1;
    c.keepaliveS = 5;
    c.sparkplugGroup = "plant";
    c.nodeId = node;
    return c;
}

const json *metricNamed(const json &message, const std::string &name) {
    for (const json &m : message["metrics"])
        if (m.value("name", "") == name)
            return &m;
    return nullptr;
}

const json *metricAliased(const json &message, uint64_t alias) {
    for (const json &m : message["metrics"])
        if (m.contains("alias") && m["alias"] == alias)
            return &m;
    return nullptr;
}

std::vector<json> ofType(const json &read, const std::string &type, const std::string &device = {}) {
    std::vector<json> out;
    for (const json &m : read["messages"])
        if (m["type"] == type && (device.empty() || m.value("device", "") == device))
            out.push_back(m);
    return out;
}

// A host may send a command's value in any datatype: each reads as the text the setting's own check takes.
TEST_F(Sparkplug, CommandValuesOfEveryDatatypeReadAsTheHostMeantThem) {
    struct Case {
        const char *type;
        json value;
        const char *text;
    } cases[] = {
        {"Int8", -5, "-5"},           {"Int16", -300, "-300"},         {"Int32", -70000, "-70000"},
        {"Int64", -5, "-5"},          {"UInt8", 200, "200"},           {"UInt16", 60000, "60000"},
        {"UInt32", 4000000000u, "4000000000"}, {"UInt64", 5, "5"},    {"Float", 1.5, "1.5"},
        {"Double", 2.25, "2.25"},     {"Boolean", true, "1"},          {"String", "1,2,0", "1,2,0"},
    };
    json metrics = json::array();
    for (const Case &c : cases)
        metrics.push_back({{"name", c.type}, {"type", c.type}, {"value", c.value}});
    sparkplug::wire::Payload p;
    ASSERT_TRUE(p.ParseFromString(encoded({{"timestamp", 1}, {"metrics", metrics}})));
    ASSERT_EQ(p.metrics_size(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < p.metrics_size(); ++i)
        EXPECT_EQ(sparkplug::valueText(sparkplug::commandValue(p.metrics(i))), cases[i].text) << cases[i].type;
}

TEST_F(Sparkplug, HostSeesBirthsDataCommandsAndRebirthBesideTheJsonTopics) {
    setenv("ZDS4_SIMULATOR", "2", 1);
    Broker broker;
    Subscriber host(broker.port(), "host");
    ASSERT_TRUE(host.subscribe("spBv1.0/#"));
    Subscriber dashboard(broker.port(), "dashboard");
    const Config config = nodeConfig(broker.port(), "line1", 20);
    const std::string dcmd = "spBv1.0/plant/DCMD/line1/SIM00001", ddata = "spBv1.0/plant/DDATA/line1/SIM00001";
    std::optional<Gateway> gateway(std::in_place, config, nullptr);
    gateway->start();
    ASSERT_TRUE(waitFor([&] {
        return count(host, "spBv1.0/plant/DBIRTH/line1/SIM00002") == 1 && count(host, ddata) >= 3;
    }));

    json read = hostReads(host.messages());
    const json birth = ofType(read, "DBIRTH", "SIM00001").at(0);
    const json *delay = metricNamed(birth, "Out1/OutTriggerDelay");
    const json *other = metricNamed(birth, "Out0/OutTriggerDelay");
    const json *measured = metricNamed(birth, "Out0/Measure/Value");
    ASSERT_TRUE(delay && other && measured);
    EXPECT_EQ((*delay)["properties"]["engLow"]["value"], 0);
    EXPECT_TRUE(metricAliased(ofType(read, "DDATA", "SIM00001").back(), (*measured)["alias"].get<uint64_t>()));

    // One command taken by alias, one refused by name: each answered with the values as they are now.
    host.publish(dcmd, encoded({{"timestamp", 1}, {"metrics", {{{"alias", (*delay)["alias"]}, {"type", "Int32"}, {"value", 2500}}}}}));
    host.publish(dcmd, encoded({{"timestamp", 2}, {"metrics", {{{"name", "Out0/OutTriggerDelay"}, {"type", "Int32"}, {"value", -5}}}}}));
    const uint64_t refusal = (*metricNamed(birth, "Command/Refusal"))["alias"];
    std::vector<json> answers;
    ASSERT_TRUE(waitFor([&] {
        answers.clear();
        for (const json &m : ofType(hostReads(host.messages()), "DDATA", "SIM00001"))
            if (metricAliased(m, refusal))
                answers.push_back(m);
        return answers.size() == 2;
    }));
    EXPECT_EQ((*metricAliased(answers[0], refusal))["value"], "");
    EXPECT_EQ((*metricAliased(answers[0], (*delay)["alias"]))["value"], 2500);
    EXPECT_EQ((*metricAliased(answers[1], (*other)["alias"]))["value"], (*other)["value"]);
    // The line is the one the JSON request gets for the same write.
    const std::optional<Received> reply = dashboard.request(
        "plant/line1/SIM00001/request", R"({"op": "set", "function": "OutTriggerDelay", "out": 0, "value": -5})");
    ASSERT_TRUE(reply);
    EXPECT_EQ((*metricAliased(answers[1], refusal))["value"],
              "Out0/OutTriggerDelay: " + json::parse(reply->payload)["error"].get<std::string>());

    // A setting changed through the JSON topics shows in DDATA.
    const json *average = metricNamed(birth, "Out1/OutAverageTimes");
    ASSERT_TRUE(average);
    const int changed = (*average)["value"].get<int>() == 7 ? 8 : 7;
    ASSERT_TRUE(dashboard.request("plant/line1/SIM00001/request",
                                  json{{"op", "set"}, {"function", "OutAverageTimes"}, {"out", 1}, {"value", changed}}.dump()));
    ASSERT_TRUE(waitFor([&] {
        for (const json &m : ofType(hostReads(host.messages()), "DDATA", "SIM00001"))
            if (const json *v = metricAliased(m, (*average)["alias"]); v && (*v)["value"] == changed)
                return true;
        return false;
    }));

    // A rebirth asked for by a host: the node and every device are born again, the bdSeq kept.
    host.publish("spBv1.0/plant/NCMD/line1",
                 encoded({{"timestamp", 3}, {"metrics", {{{"name", "Node Control/Rebirth"}, {"type", "Boolean"}, {"value", true}}}}}));
    ASSERT_TRUE(waitFor([&] {
        return count(host, "spBv1.0/plant/NBIRTH/line1") == 2 && count(host, "spBv1.0/plant/DBIRTH/line1/SIM00001") == 2 &&
               count(host, "spBv1.0/plant/DBIRTH/line1/SIM00002") == 2;
    }));
    gateway.reset(); // an edge node that stops says so: NDEATH
    ASSERT_TRUE(waitFor([&] { return count(host, "spBv1.0/plant/NDEATH/line1") == 1; }));

    read = hostReads(host.messages());
    EXPECT_EQ(read["violations"], json::array());
    const std::vector<json> births = ofType(read, "NBIRTH");
    ASSERT_EQ(births.size(), 2u);
    EXPECT_EQ((*metricNamed(births[1], "bdSeq"))["value"], (*metricNamed(births[0], "bdSeq"))["value"]);
    EXPECT_EQ((*metricNamed(ofType(read, "DBIRTH", "SIM00001").back(), "Out1/OutTriggerDelay"))["value"], 2500);

    // The write reached the controller: read back through the library once the gateway let it go.
    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_Open(&h, const_cast<char *>("SIM00001")), 0u);
    int32_t value = 0;
    EXPECT_EQ(ZDS4_OutTriggerDelay(h, 1, ZDS4_READ, &value, 0), 0u);
    EXPECT_EQ(value, 2500);
    ZDS4_Close(h);
}

// A broker restart is a new session: a new birth with the next bdSeq, which the new will carries too.
TEST_F(Sparkplug, AfterABrokerRestartKillingTheGatewayGivesTheNdeathOfItsNewWill) {
    // The host keeps its session across the restart, and what the node sends meanwhile waits for it.
    test::BrokerOptions options;
    options.persistence = true;
    options.listenerExtra = "queue_qos0_messages true\n";
    Broker broker(options);
    Subscriber host(broker.port(), "host", true);
    ASSERT_TRUE(host.subscribe("#"));
    const std::string program = ZDS4_GATEWAY_PROGRAM, address = broker.address();
    const char *argv[] = {program.c_str(), "--broker", address.c_str(), "--sparkplug", "plant", "--node-id", "line2",
                          "--no-json", "--rate", "10", "--reconnect-max", "1", nullptr};
    std::vector<std::string> env{"ZDS4_SIMULATOR=1"};
    for (char **e = environ; *e; ++e)
        if (std::string(*e).rfind("ZDS4_SIMULATOR=", 0) != 0)
            env.push_back(*e);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char **>(argv), envp.data()), 0);
    const std::string ddata = "spBv1.0/plant/DDATA/line2/SIM00001";
    bool reborn = waitFor([&] { return count(host, ddata) >= 2; });
    if (reborn) {
        broker.stop();
        broker.start();
        reborn = waitFor([&] { return count(host, "spBv1.0/plant/DBIRTH/line2/SIM00001") == 2; });
        const size_t before = count(host, ddata);
        reborn = reborn && waitFor([&] { return count(host, ddata) > before; });
    }
    // (The broker's shutdown may have sent the first session's will already.)
    const std::string ndeath = "spBv1.0/plant/NDEATH/line2";
    const size_t deaths = count(host, ndeath);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(reborn);
    ASSERT_TRUE(waitFor([&] { return count(host, ndeath) > deaths; }));

    const json read = hostReads(host.messages());
    EXPECT_EQ(read["violations"], json::array()); // among them: the NDEATH's bdSeq is the last NBIRTH's
    const std::vector<json> births = ofType(read, "NBIRTH");
    ASSERT_EQ(births.size(), 2u);
    EXPECT_EQ((*metricNamed(births[1], "bdSeq"))["value"], (*metricNamed(births[0], "bdSeq"))["value"].get<int>() + 1);
    for (const json &m : read["messages"]) // nothing but Sparkplug with the JSON topics off
        EXPECT_EQ(m["topic"].get<std::string>().rfind("spBv1.0/plant/", 0), 0u) << m["topic"];
}

TEST(SparkplugHostState, OnlyTheHostsJsonWithAnOnlineFlagAndATimeIsAState) {
    struct Case {
        std::string payload;
        std::optional<sparkplug::HostState> state;
    } cases[] = {
        {R"({"online": true, "timestamp": 1668114759262})", sparkplug::HostState{true, 1668114759262}},
        {R"({"timestamp": 0, "online": false, "bdSeq": [1]})", sparkplug::HostState{false, 0}},
        {R"({"online": "true", "timestamp": 1})", std::nullopt},
        {R"({"online": 1, "timestamp": 1})", std::nullopt},
        {R"({"online": true})", std::nullopt},
        {R"({"online": true, "timestamp": -1})", std::nullopt},
        {R"({"online": true, "timestamp": 1.5})", std::nullopt},
        {R"({"online": true, "timestamp": "1"})", std::nullopt},
        {R"({"online": true, "timestamp": 123456789012345678901234567890})", std::nullopt},
        {R"({"online": true, "timestamp": 1)", std::nullopt},
        {R"([true, 1])", std::nullopt},
        {"ONLINE", std::nullopt}, // the older plain-text form
        {"", std::nullopt},
        {std::string(R"({"online": true, "timestamp": 1})") + std::string(sparkplug::kMaxStateBytes, ' '), std::nullopt},
        {std::string(1 << 20, '['), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payload.substr(0, 80));
        const std::optional<sparkplug::HostState> got = sparkplug::parseHostState(c.payload);
        ASSERT_EQ(got.has_value(), c.state.has_value());
        if (got) {
            EXPECT_EQ(got->online, c.state->online);
            EXPECT_EQ(got->timestampMs, c.state->timestampMs);
        }
    }
}

// The gateway's log lines, from whichever thread writes them.
class LogLines {
public:
    LogSink sink() {
        return [this](const std::string &line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }
    size_t count(const std::string &part) {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(
            std::count_if(lines_.begin(), lines_.end(), [&](const std::string &l) { return l.find(part) != std::string::npos; }));
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A plant's SCADA as the primary host: the node is born only while the host's STATE says online, goes away
// when the host does and is born again, with the next bdSeq, when it comes back.
TEST_F(Sparkplug, WithAPrimaryHostTheNodeIsBornOnlyWhileTheHostIsOnline) {
    setenv("ZDS4_SIMULATOR", "1", 1);
    Broker broker;
    Subscriber host(broker.port(), "scada");
    ASSERT_TRUE(host.subscribe("spBv1.0/#"));
    Subscriber dashboard(broker.port(), "dashboard");
    ASSERT_TRUE(dashboard.subscribe("plant/line4/SIM00001/measure"));
    const std::string state = "spBv1.0/STATE/scada", measure = "plant/line4/SIM00001/measure";
    const std::string nbirth = "spBv1.0/plant/NBIRTH/line4", ndeath = "spBv1.0/plant/NDEATH/line4";
    const std::string dbirth = "spBv1.0/plant/DBIRTH/line4/SIM00001";
    // As a host says it: retained, so that a node learns it when it subscribes.
    const auto say = [&](bool online, uint64_t ms) {
        host.publish(state, json{{"online", online}, {"timestamp", ms}}.dump(), 1, {}, true);
    };
    const auto measuresGoOn = [&] {
        const size_t before = count(dashboard, measure);
        return waitFor([&] { return count(dashboard, measure) >= before + 3; });
    };
    say(false, 1000); // a host that was there and went away: its will
    Config config = nodeConfig(broker.port(), "line4", 20);
    config.primaryHost = "scada";
    LogLines log;
    const std::string waiting = "waiting for the primary host scada";
    std::optional<Gateway> gateway(std::in_place, config, log.sink());
    gateway->start();

    // While the node waits, the JSON topics go on.
    ASSERT_TRUE(waitFor([&] { return log.count(waiting) == 1; }));
    ASSERT_TRUE(measuresGoOn());
    const std::optional<Received> reply =
        dashboard.request("plant/line4/SIM00001/request", R"({"op": "get", "function": "OutTriggerDelay", "out": 0})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->payload)["ok"], true) << reply->payload;
    // An older online and payloads that are no state change nothing; the newer online is the birth.
    say(true, 999);
    host.publish(state, R"({"online": tru)", 1);
    host.publish(state, "ONLINE", 1);
    say(true, 2000);
    ASSERT_TRUE(waitFor([&] { return count(host, dbirth) == 1; }));
    EXPECT_EQ(log.count("is no {\"online\""), 1u);

    // An older offline is ignored (the rebirth asked for after it is carried out); one as new as the online,
    // as a host's will is, is taken.
    say(false, 1500);
    host.publish("spBv1.0/plant/NCMD/line4",
                 encoded({{"timestamp", 3}, {"metrics", {{{"name", "Node Control/Rebirth"}, {"type", "Boolean"}, {"value", true}}}}}));
    ASSERT_TRUE(waitFor([&] { return count(host, dbirth) == 2; }));
    EXPECT_EQ(count(host, ndeath), 0u);
    say(false, 2000);
    ASSERT_TRUE(waitFor([&] { return count(host, ndeath) == 1 && log.count(waiting) == 2; }));
    EXPECT_EQ(log.count("the primary host scada is offline"), 1u);
    ASSERT_TRUE(measuresGoOn());
    // A command for a device that is not born is dropped, not carried out unseen.
    host.publish("spBv1.0/plant/DCMD/line4/SIM00001",
                 encoded({{"timestamp", 4}, {"metrics", {{{"name", "Out0/OutTriggerDelay"}, {"type", "Int32"}, {"value", 4321}}}}}));
    say(true, 3000);
    ASSERT_TRUE(waitFor([&] { return count(host, dbirth) == 3; }));
    gateway.reset();
    // Started while the host is online: the retained STATE at subscription is the birth.
    gateway.emplace(config, log.sink());
    gateway->start();
    ASSERT_TRUE(waitFor([&] { return count(host, dbirth) == 4; }));
    gateway.reset();
    ASSERT_TRUE(waitFor([&] { return count(host, ndeath) == 3; }));
    EXPECT_EQ(log.count("the primary host scada is online: the node is born"), 3u);

    // Each NBIRTH follows a STATE that said online, with no newer offline between.
    std::vector<Received> sparkplug;
    bool online = false;
    uint64_t newest = 0;
    for (const Received &r : host.messages()) {
        if (r.topic != state) {
            EXPECT_TRUE(r.topic != nbirth || online) << "an NBIRTH while the host is offline";
            sparkplug.push_back(r);
            continue;
        }
        const json j = json::parse(r.payload, nullptr, false);
        const uint64_t ms = j.is_object() ? j.value("timestamp", uint64_t{0}) : 0;
        if (j.is_object() && j.value("online", json()).is_boolean() && ms >= newest) {
            newest = ms;
            online = j["online"];
        }
    }
    const json read = hostReads(sparkplug);
    EXPECT_EQ(read["violations"], json::array()); // among them: each NDEATH's bdSeq is its NBIRTH's
    std::vector<int> bdSeqs;
    for (const json &m : ofType(read, "NBIRTH"))
        bdSeqs.push_back((*metricNamed(m, "bdSeq"))["value"]);
    EXPECT_EQ(bdSeqs, (std::vector<int>{0, 0, 1, 0})); // a rebirth keeps it, a new connection takes the next

    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_Open(&h, const_cast<char *>("SIM00001")), 0u);
    int32_t delay = 0;
    EXPECT_EQ(ZDS4_OutTriggerDelay(h, 0, ZDS4_READ, &delay, 0), 0u);
    EXPECT_NE(delay, 4321);
    ZDS4_Close(h);
}

#ifdef ZDS4_SIM_PROGRAM
TEST_F(Sparkplug, AControllerThatStopsAnsweringDiesAndIsBornAgain) {
    test::SimProcess sim{ZDS4_SIM_PROGRAM};
    ASSERT_TRUE(sim.running());
    struct Ports {
        explicit Ports(const std::string &list) {
            setenv("ZDS4_SIMULATOR", "0", 1);
            setenv("ZDS4_PORTS", list.c_str(), 1);
        }
        ~Ports() { unsetenv("ZDS4_PORTS"); }
    } ports("PTY1=" + sim.path());
    Broker broker;
    Subscriber host(broker.port(), "host");
    ASSERT_TRUE(host.subscribe("spBv1.0/#"));
    Config c = nodeConfig(broker.port(), "line3", 20);
    c.json = false;
    c.timeoutMs = 300;
    const auto on = [&](const char *type) { return "spBv1.0/plant/" + std::string(type) + "/line3/PTY1"; };
    {
        Gateway gateway(c, nullptr);
        gateway.start();
        ASSERT_TRUE(waitFor([&] { return count(host, on("DDATA")) >= 2; }));
        kill(sim.pid(), SIGSTOP);
        const bool died = waitFor([&] { return count(host, on("DDEATH")) == 1; });
        kill(sim.pid(), SIGCONT);
        ASSERT_TRUE(died);
        ASSERT_TRUE(waitFor([&] { return count(host, on("DBIRTH")) == 2; }));
        const size_t before = count(host, on("DDATA"));
        ASSERT_TRUE(waitFor([&] { return count(host, on("DDATA")) > before; }));
    }
    EXPECT_EQ(hostReads(host.messages())["violations"], json::array());
}
#endif

} // namespace
} // namespace zds4::gateway
