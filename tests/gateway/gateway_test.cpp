// The gateway against a real mosquitto on 127.0.0.1: what a dashboard sees,
// requests, a broker restart in the middle of a cycle, a broker that is not
// there, credentials, TLS and eight controllers at 100 measurements a second.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "broker.h"
#include "gateway.h"
#include "subscriber.h"
#include "wait_for.h"

namespace zds4::gateway {
namespace {

using nlohmann::json;
using test::Broker;
using test::BrokerOptions;
using test::Received;
using test::Subscriber;
using Clock = std::chrono::steady_clock;

// The bound of every wait for an event: generous, because a wait returns as soon
// as its event comes, and one that is short fails at random on a loaded machine.
constexpr int kWaitMs = 60000;

// A gateway in this process, with its log kept.
struct GatewayRun {
    explicit GatewayRun(Config c) : gateway(std::move(c), [this](const std::string &line) {
        std::lock_guard lock(mutex);
        log += line + "\n";
    }) {}
    std::string logText() {
        std::lock_guard lock(mutex);
        return log;
    }
    bool waitFor(const std::function<bool()> &event, int timeoutMs) {
        return test::waitFor(event, std::chrono::milliseconds(timeoutMs));
    }
    std::mutex mutex;
    std::string log;
    Gateway gateway;
};

Config config(int port, const std::string &root, double rate = 0) {
    Config c;
    c.host = "127.0.0.1";
    c.port = port;
    c.root = root;
    c.clientId = "gateway-" + root;
    c.measureRate = rate;
    c.reconnectMinS = 1;
    c.reconnectMaxS = 1;
    c.keepaliveS = 5;
    return c;
}

void simulate(int controllers) { setenv("ZDS4_SIMULATOR", std::to_string(controllers).c_str(), 1); }

// The point messages a subscriber got, by message id (cycle, first point): a repeated delivery
// counts once, as a subscriber that uses the ids sees it.
std::map<std::pair<int64_t, uint64_t>, json> byMessageId(const std::vector<Received> &messages) {
    std::map<std::pair<int64_t, uint64_t>, json> chunks;
    for (const Received &r : messages) {
        json j = json::parse(r.payload);
        const std::pair<int64_t, uint64_t> id{j["cycle"].get<int64_t>(), j["first"].get<uint64_t>()};
        chunks[id] = std::move(j);
    }
    return chunks;
}

// Every point of 1..total exactly once across the messages.
void expectEveryPointOnce(const std::map<std::pair<int64_t, uint64_t>, json> &chunks, uint64_t total) {
    uint64_t next = 1;
    for (const auto &[id, j] : chunks) {
        EXPECT_EQ(id.second, next);
        EXPECT_EQ(j["count"].get<uint64_t>(), j["values"].size());
        EXPECT_EQ(j["total"].get<uint64_t>(), total);
        next = id.second + j["values"].size();
    }
    EXPECT_EQ(next, total + 1);
}

TEST(GatewayOnBroker, StatusMeasurementsAndRequests) {
    simulate(2);
    Broker broker;
    Subscriber dashboard(broker.port(), "dashboard");
    ASSERT_TRUE(dashboard.ok());
    ASSERT_TRUE(dashboard.subscribe("plant/a/#"));
    GatewayRun run(config(broker.port(), "plant/a", 20));
    run.gateway.start();

    ASSERT_TRUE(run.waitFor([&] { return dashboard.messages("plant/a/SIM00002/measure").size() >= 3; }, kWaitMs));
    const std::vector<Received> status = dashboard.messages("plant/a/status");
    ASSERT_FALSE(status.empty());
    const json online = json::parse(status.front().payload);
    EXPECT_EQ(online["state"], "online");
    ASSERT_EQ(online["devices"].size(), 2u);
    EXPECT_EQ(online["devices"][0], json::parse(R"({"serial": "SIM00001", "state": "ok", "topic": "plant/a/SIM00001/"})"));

    const std::vector<Received> measured = dashboard.messages("plant/a/SIM00002/measure");
    uint64_t seq = 0;
    for (const Received &r : measured) {
        const json m = json::parse(r.payload);
        EXPECT_EQ(m["serial"], "SIM00002");
        EXPECT_GT(m["seq"].get<uint64_t>(), seq);
        seq = m["seq"].get<uint64_t>();
        ASSERT_EQ(m["outputs"].size(), 2u);
        EXPECT_TRUE(m["outputs"][0]["value"].is_number());
        EXPECT_TRUE(m["outputs"][1].contains("go"));
        EXPECT_NEAR(static_cast<double>(m["time_us"].get<int64_t>()), static_cast<double>(r.arrivedUs), 5e6);
    }

    // MQTT 5 request/response: the reply goes to the response topic with the correlation data.
    auto reply = dashboard.request("plant/a/SIM00001/request",
                                   R"({"op": "set", "function": "OutTriggerDelay", "out": 1, "value": 2500})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->payload)["ok"], true) << reply->payload;
    reply = dashboard.request("plant/a/SIM00001/request", R"({"op": "get", "function": "OutTriggerDelay", "out": 1})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->payload)["value"], 2500);
    reply = dashboard.request("plant/a/SIM00001/request", "{not json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->payload), json::parse(R"({"ok": false, "error": "zds4-gateway: the request is not JSON"})"));
    reply = dashboard.request("plant/a/NOSUCH/request", R"({"op": "get", "function": "HeadSetupMode"})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->payload)["error"], "zds4-gateway: no controller NOSUCH on this gateway");

    // A client without MQTT 5's response topic gets the reply on <serial>/response, with its id.
    dashboard.publish("plant/a/SIM00002/request", R"({"op": "get", "function": "HeadSetupMode", "head": 0, "id": "x1"})", 1);
    ASSERT_TRUE(run.waitFor([&] { return !dashboard.messages("plant/a/SIM00002/response").empty(); }, kWaitMs));
    EXPECT_EQ(json::parse(dashboard.messages("plant/a/SIM00002/response").front().payload)["id"], "x1");

    // A payload of a megabyte is refused at once, not queued for the controller.
    reply = dashboard.request("plant/a/SIM00001/request", std::string(1 << 20, ' '));
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->payload)["error"], "zds4-gateway: the request is 1048576 bytes long; at most 65536 are taken");

    // A response topic nobody can publish on: the reply is lost, and the log says why.
    ASSERT_EQ(dashboard.publish("plant/a/SIM00002/request", R"({"op": "get", "function": "HeadSetupMode"})", 1,
                                "replies/+/here"), 0);
    EXPECT_TRUE(run.waitFor([&] { return run.logText().find("a reply on replies/+/here was lost: no message can be "
                                                            "published on that topic") != std::string::npos; }, 10000))
        << run.logText();

    // A buffering cycle: its reply, then its points in messages with their index.
    reply = dashboard.request("plant/a/SIM00002/request", R"({"op": "buffer", "points": 300, "form": "binary"})", kWaitMs);
    ASSERT_TRUE(reply);
    const json cycle = json::parse(reply->payload);
    ASSERT_EQ(cycle["ok"], true) << reply->payload;
    EXPECT_EQ(cycle["value"]["points"], 300);
    ASSERT_TRUE(run.waitFor([&] { return byMessageId(dashboard.messages("plant/a/SIM00002/points")).size() >= 1; }, kWaitMs));
    const auto chunks = byMessageId(dashboard.messages("plant/a/SIM00002/points"));
    expectEveryPointOnce(chunks, 300);
    EXPECT_EQ(chunks.begin()->first.first, cycle["value"]["cycle"].get<int64_t>());

    run.gateway.stop();
    Subscriber later(broker.port(), "later");
    ASSERT_TRUE(later.subscribe("plant/a/status"));
    ASSERT_TRUE(later.waitForCount(1, kWaitMs));
    EXPECT_EQ(json::parse(later.messages().front().payload)["state"], "offline");
    EXPECT_TRUE(later.messages().front().retained);
}

TEST(GatewayOnBroker, LastWillSaysOfflineWhenTheGatewayDies) {
    simulate(1);
    Broker broker;
    Subscriber dashboard(broker.port(), "dashboard");
    ASSERT_TRUE(dashboard.subscribe("plant/w/status"));
    const std::string program = ZDS4_GATEWAY_PROGRAM, address = broker.address();
    const char *argv[] = {program.c_str(), "--broker", address.c_str(), "--root", "plant/w", nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char **>(argv), environ), 0);
    const bool online = dashboard.waitUntil([](const std::vector<Received> &got) {
        for (const Received &r : got)
            if (json::parse(r.payload)["state"] == "online")
                return true;
        return false;
    }, kWaitMs);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(online);
    ASSERT_TRUE(dashboard.waitUntil([](const std::vector<Received> &got) {
        return !got.empty() && json::parse(got.back().payload)["state"] == "offline";
    }, kWaitMs));
}

TEST(GatewayOnBroker, BrokerRestartInTheMiddleOfACycleLosesNoPoint) {
    simulate(1);
    BrokerOptions options;
    options.persistence = true; // the historian's session and its queued messages survive the restart
    Broker broker(options);
    Subscriber historian(broker.port(), "historian", true);
    ASSERT_TRUE(historian.ok());
    ASSERT_TRUE(historian.subscribe("plant/r/+/points"));
    std::atomic<bool> pausing{false}, paused{false};
    historian.onMessage = [&](const Received &) {
        // Frozen after the first message: the rest of the cycle is still on its way. Said only once
        // done, so that the test's later stop() of the broker comes after this thread's pause().
        if (!pausing.exchange(true)) {
            broker.pause();
            paused = true;
        }
    };
    Config c = config(broker.port(), "plant/r");
    c.chunkPoints = 10;
    GatewayRun run(c);
    run.gateway.start();
    ASSERT_TRUE(run.waitFor([&] { return run.gateway.listening(); }, kWaitMs));
    Subscriber operatorPanel(broker.port(), "panel");
    ASSERT_TRUE(operatorPanel.ok());
    operatorPanel.publish("plant/r/SIM00001/request", R"({"op": "buffer", "points": 5000, "form": "rapid"})", 1);
    ASSERT_TRUE(run.waitFor([&] { return paused.load(); }, kWaitMs)) << run.logText();
    ASSERT_TRUE(run.waitFor([&] { return run.gateway.stats().pointsHeld > 0; }, kWaitMs));
    const uint64_t heldAtStop = run.gateway.stats().pointsHeld;
    broker.stop();
    broker.start();

    ASSERT_TRUE(run.waitFor([&] { return byMessageId(historian.messages()).size() == 500; }, kWaitMs))
        << byMessageId(historian.messages()).size() << " of 500 messages; log:\n" << run.logText();
    expectEveryPointOnce(byMessageId(historian.messages()), 5000);
    EXPECT_GT(heldAtStop, 0u);
    EXPECT_TRUE(run.waitFor([&] { return run.gateway.stats().pointsHeld == 0; }, kWaitMs));
    EXPECT_NE(run.logText().find("lost the broker"), std::string::npos) << run.logText();
}

TEST(GatewayOnBroker, NoBrokerYetDropsMeasurementsAndConnectsLater) {
    simulate(1);
    const int port = test::freePort();
    GatewayRun run(config(port, "plant/u", 50));
    run.gateway.start();
    ASSERT_TRUE(run.waitFor([&] { return run.gateway.stats().dropped >= 10; }, kWaitMs));
    EXPECT_EQ(run.gateway.stats().measurements, 0u);
    EXPECT_FALSE(run.gateway.connected());
    EXPECT_NE(run.logText().find("cannot reach the broker 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << run.logText();

    BrokerOptions options;
    options.port = port;
    Broker broker(options);
    EXPECT_TRUE(run.waitFor([&] { return run.gateway.stats().measurements > 0; }, kWaitMs)) << run.logText();

    broker.stop();
    const auto before = Clock::now();
    run.gateway.stop(); // with the broker gone again: no hang
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(30));
}

TEST(GatewayOnBroker, WrongCredentialsAreRefusedAndThePasswordNeverShows) {
    simulate(1);
    BrokerOptions options;
    options.user = "line3";
    options.password = "right-Pa55";
    Broker broker(options);

    Config wrong = config(broker.port(), "plant/c", 10);
    wrong.username = "line3";
    wrong.password = "wrong-Pa55";
    {
        GatewayRun refused(wrong);
        refused.gateway.start();
        ASSERT_TRUE(refused.waitFor([&] { return refused.gateway.refused().has_value(); }, kWaitMs)) << refused.logText();
        EXPECT_NE(refused.gateway.refused()->find("refused the connection: Not authorized"), std::string::npos)
            << *refused.gateway.refused();
        refused.gateway.stop();
        EXPECT_EQ(refused.logText().find("Pa55"), std::string::npos) << refused.logText();
    }

    Subscriber everything(broker.port(), "everything", false, "line3", "right-Pa55");
    ASSERT_TRUE(everything.ok());
    ASSERT_TRUE(everything.subscribe("#"));
    Config right = wrong;
    right.password = "right-Pa55";
    GatewayRun accepted(right);
    accepted.gateway.start();
    ASSERT_TRUE(accepted.waitFor([&] { return accepted.gateway.stats().measurements >= 5; }, kWaitMs)) << accepted.logText();
    accepted.gateway.stop();
    ASSERT_TRUE(everything.waitUntil([](const std::vector<Received> &got) {
        for (const Received &r : got)
            if (r.topic == "plant/c/status" && json::parse(r.payload)["state"] == "offline")
                return true;
        return false;
    }, kWaitMs));
    for (const Received &r : everything.messages())
        EXPECT_EQ(r.payload.find("Pa55"), std::string::npos) << r.topic;
    EXPECT_EQ(accepted.logText().find("Pa55"), std::string::npos) << accepted.logText();
    EXPECT_EQ(describe(right).find("Pa55"), std::string::npos);
}

TEST(GatewayOnBroker, TlsWithTheConfiguredCaFile) {
    simulate(1);
    Config missing = config(test::freePort(), "plant/t");
    missing.tls.caFile = "/nonexistent/ca.pem";
    GatewayRun bad(missing);
    try {
        bad.gateway.start();
        FAIL() << "a CA file that cannot be read was taken";
    } catch (const ConfigError &e) {
        EXPECT_NE(std::string(e.what()).find("TLS files cannot be used"), std::string::npos) << e.what();
    }

    // A CA of our own, a server certificate for 127.0.0.1 signed by it, and a TLS listener.
    char tmpl[] = "/tmp/zds4-gateway-tls-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string d = tmpl;
    const std::string make =
        "(cd " + d + " && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 1 -subj /CN=zds4-test-ca"
        " && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1"
        " && printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 1 -extfile ext.cnf)"
        " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "openssl could not make the certificates";
    BrokerOptions options;
    options.listenerExtra = "cafile " + d + "/ca.pem\ncertfile " + d + "/server.pem\nkeyfile " + d + "/server.key\n";
    // A CA that did not sign the broker's certificate: said, with the file, and final (the gateway ends with 1).
    const std::string other = "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + d + "/other.key -out " + d +
                              "/other.pem -days 1 -subj /CN=other-ca >/dev/null 2>&1";
    ASSERT_EQ(std::system(other.c_str()), 0);
    {
        Broker broker(options);
        Config c = config(broker.port(), "plant/t", 10);
        c.tls.caFile = d + "/other.pem";
        GatewayRun run(c);
        run.gateway.start();
        ASSERT_TRUE(run.waitFor([&] { return run.gateway.refused().has_value(); }, 10000)) << run.logText();
        EXPECT_NE(run.gateway.refused()->find("certificate verify failed"), std::string::npos) << *run.gateway.refused();
        EXPECT_NE(run.gateway.refused()->find("the CA file " + d + "/other.pem"), std::string::npos)
            << *run.gateway.refused();
        run.gateway.stop();
    }
    {
        // No broker yet: said at once, tried again, and connected once it listens (a non-blocking
        // TLS connect to a port that refused spun in its handshake, without a word, until the
        // keep-alive ran out).
        BrokerOptions later = options;
        later.port = test::freePort();
        Config c = config(later.port, "plant/t", 10);
        c.tls.caFile = d + "/ca.pem";
        c.keepaliveS = 60;
        GatewayRun run(c);
        run.gateway.start();
        ASSERT_TRUE(run.waitFor([&] { return run.logText().find("cannot reach the broker") != std::string::npos; },
                                10000))
            << run.logText();
        Broker broker(later);
        EXPECT_TRUE(run.waitFor([&] { return run.gateway.stats().measurements >= 3; }, kWaitMs)) << run.logText();
        run.gateway.stop();
    }
    std::error_code ignored;
    std::filesystem::remove_all(d, ignored);
}

TEST(GatewayOnBroker, EightControllersAtAHundredMeasurementsPerSecond) {
    simulate(8);
    Broker broker;
    Subscriber dashboard(broker.port(), "dashboard");
    dashboard.keep = false;
    std::mutex mutex;
    std::map<std::string, uint64_t> perTopic;
    dashboard.onMessage = [&](const Received &r) {
        std::lock_guard lock(mutex);
        ++perTopic[r.topic];
    };
    ASSERT_TRUE(dashboard.subscribe("plant/e/+/measure", 0));
    GatewayRun run(config(broker.port(), "plant/e", 100));
    run.gateway.start();
    ASSERT_TRUE(run.waitFor([&] { return run.gateway.listening(); }, kWaitMs));
    const uint64_t droppedBeforeTheConnection = run.gateway.stats().dropped;
    // Three seconds' worth of measurements of all eight, however long a loaded
    // machine takes for them; the rate itself is the benchmark's to measure.
    const uint64_t wanted = 8u * 100 * 3;
    const auto began = Clock::now();
    EXPECT_TRUE(run.waitFor([&] { return run.gateway.stats().measurements >= wanted; }, kWaitMs))
        << run.gateway.stats().measurements << " of " << wanted;
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    run.gateway.stop();
    const Stats s = run.gateway.stats();
    RecordProperty("measurements_per_second", std::to_string(static_cast<int>(s.measurements / seconds)));
    EXPECT_TRUE(dashboard.waitForCount(s.measurements, kWaitMs)) << dashboard.count() << " of " << s.measurements;
    EXPECT_EQ(dashboard.count(), s.measurements);
    EXPECT_EQ(s.dropped, droppedBeforeTheConnection);
    std::lock_guard lock(mutex);
    EXPECT_EQ(perTopic.size(), 8u);
}

} // namespace
} // namespace zds4::gateway
