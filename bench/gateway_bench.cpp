// Measurements through zds4-gateway to a subscriber of a local mosquitto, for
// 1, 8 and 32 simulated controllers at 1000 measurements per second each:
// messages per second at the subscriber and the latency from the controller's
// value (the payload's time_us, taken right after the read) to its arrival.
// Beside it the baseline: mosquitto_pub (one process per controller, -l)
// publishing the same payloads, paced at the same rate (latency) and as fast as
// it can (the broker's capacity here), and one mosquitto_pub carrying every
// controller's payloads at their pace, over one connection as the gateway does.
// CPU per message (cpu_us_per_msg: the process's, over a second after the
// meter has gone) beside a bare libmosquitto publisher in this process that
// builds and sends the same payloads at the same pace (BarePublisher).
// Beside the JSON topics the same gateway as a Sparkplug B edge node (JSON off):
// DDATA messages and bytes per second at a host's subscriber.
#include <benchmark/benchmark.h>

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <time.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "broker.h"
#include "gateway.h"
#include "payloads.h"
#include "subscriber.h"

namespace {

using namespace zds4;
using Clock = std::chrono::steady_clock;
constexpr double kRate = 1000;        // per controller
constexpr auto kWindow = std::chrono::seconds(2);
constexpr auto kCpuWindow = std::chrono::seconds(1);
bool failed = false;

test::Broker &broker() {
    static test::Broker b;
    return b;
}

// Counts what arrives and keeps each message's latency.
struct Meter {
    explicit Meter(const std::string &pattern) : client(broker().port(), "bench-meter-" + pattern) {
        client.keep = false;
        client.onMessage = [this](const test::Received &r) {
            const size_t at = r.payload.find("\"time_us\":");
            if (at == std::string::npos)
                return;
            const int64_t sent = std::strtoll(r.payload.c_str() + at + 10, nullptr, 10);
            std::lock_guard lock(mutex);
            if (counting) {
                latencies.push_back(r.arrivedUs - sent);
                bytes += r.payload.size();
            }
        };
        client.subscribe(pattern, 0);
    }
    void begin() {
        std::lock_guard lock(mutex);
        latencies.clear();
        bytes = 0;
        counting = true;
    }
    std::vector<int64_t> end() {
        std::lock_guard lock(mutex);
        counting = false;
        return std::move(latencies);
    }
    test::Subscriber client;
    std::mutex mutex;
    bool counting = false;
    std::vector<int64_t> latencies;
    uint64_t bytes = 0; // payload bytes of the messages counted
};

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Process CPU per message over kCpuWindow, published counting what went out.
template <typename Count> void reportCpu(benchmark::State &state, const Count &published) {
    const uint64_t before = published();
    const double start = cpuSeconds();
    std::this_thread::sleep_for(kCpuWindow);
    const double cpu = cpuSeconds() - start;
    if (const uint64_t n = published() - before)
        state.counters["cpu_us_per_msg"] = cpu * 1e6 / static_cast<double>(n);
}

void report(benchmark::State &state, std::vector<int64_t> latencies, double seconds) {
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        return latencies.empty() ? 0.0 : static_cast<double>(latencies[static_cast<size_t>(q * (latencies.size() - 1))]);
    };
    state.counters["msgs_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = at(1.0);
}

void Gateway(benchmark::State &state) {
    const int controllers = static_cast<int>(state.range(0));
    setenv("ZDS4_SIMULATOR", std::to_string(controllers).c_str(), 1);
    std::optional<Meter> meter;
    meter.emplace("bench/gw/+/measure");
    gateway::Config c;
    c.host = "127.0.0.1";
    c.port = broker().port();
    c.root = "bench/gw";
    c.clientId = "bench-gateway";
    c.measureRate = kRate;
    gateway::Gateway g(c, nullptr);
    g.start();
    const auto due = Clock::now() + std::chrono::seconds(10);
    while (!g.connected() && Clock::now() < due)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!g.connected()) {
        failed = true;
        state.SkipWithError("the gateway did not connect");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (auto _ : state) {
        meter->begin();
        std::this_thread::sleep_for(kWindow);
    }
    std::vector<int64_t> latencies = meter->end();
    const uint64_t bytes = meter->bytes;
    meter.reset();
    reportCpu(state, [&] { return g.stats().measurements; });
    if (latencies.empty()) {
        failed = true;
        state.SkipWithError("no measurement arrived");
    }
    report(state, std::move(latencies), std::chrono::duration<double>(kWindow).count());
    state.counters["bytes_per_s"] = static_cast<double>(bytes) / std::chrono::duration<double>(kWindow).count();
    g.stop();
    state.counters["dropped"] = static_cast<double>(g.stats().dropped);
}

// The gateway as a Sparkplug B edge node only: the DDATA a host receives (measured values by alias,
// only those that changed) and, beside them, the births and the settings that changed.
void Sparkplug(benchmark::State &state) {
    const int controllers = static_cast<int>(state.range(0));
    setenv("ZDS4_SIMULATOR", std::to_string(controllers).c_str(), 1);
    test::Subscriber host(broker().port(), "bench-host");
    host.keep = false;
    std::mutex mutex;
    bool counting = false;
    uint64_t messages = 0, bytes = 0;
    host.onMessage = [&](const test::Received &r) {
        std::lock_guard lock(mutex);
        if (counting && r.topic.find("/DDATA/") != std::string::npos) {
            ++messages;
            bytes += r.payload.size();
        }
    };
    host.subscribe("spBv1.0/bench/#", 0);
    gateway::Config c;
    c.host = "127.0.0.1";
    c.port = broker().port();
    c.clientId = "bench-sparkplug";
    c.measureRate = kRate;
    c.json = false;
    c.sparkplugGroup = "bench";
    c.nodeId = "node";
    gateway::Gateway g(c, nullptr);
    g.start();
    const auto due = Clock::now() + std::chrono::seconds(10);
    while (!g.connected() && Clock::now() < due)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // every DBIRTH is out
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            counting = true;
        }
        std::this_thread::sleep_for(kWindow);
        std::lock_guard lock(mutex);
        counting = false;
    }
    g.stop();
    std::lock_guard lock(mutex);
    if (messages == 0) {
        failed = true;
        state.SkipWithError("no DDATA arrived");
    }
    const double seconds = std::chrono::duration<double>(kWindow).count();
    state.counters["msgs_per_s"] = static_cast<double>(messages) / seconds;
    state.counters["bytes_per_s"] = static_cast<double>(bytes) / seconds;
    state.counters["bytes_per_msg"] = messages ? static_cast<double>(bytes) / static_cast<double>(messages) : 0.0;
}

// One mosquitto_pub -l per controller, fed measurement payloads (stamped when written) on its standard input.
struct Publishers {
    explicit Publishers(int n) {
        const std::string port = std::to_string(broker().port());
        for (int i = 0; i < n; ++i) {
            int fds[2];
            if (pipe(fds) != 0)
                return;
            const std::string topic = "bench/pub/" + std::to_string(i) + "/measure";
            const char *argv[] = {"mosquitto_pub", "-h", "127.0.0.1", "-p", port.c_str(), "-t", topic.c_str(), "-l", nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
            posix_spawn_file_actions_addclose(&actions, fds[1]);
            pid_t pid = -1;
            posix_spawnp(&pid, "mosquitto_pub", &actions, nullptr, const_cast<char **>(argv), environ);
            posix_spawn_file_actions_destroy(&actions);
            close(fds[0]);
            pids.push_back(pid);
            pipes.push_back(fds[1]);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // connected
    }
    ~Publishers() {
        for (int fd : pipes)
            close(fd); // end of input ends mosquitto_pub -l
        for (pid_t pid : pids) {
            int status = 0;
            const auto due = Clock::now() + std::chrono::seconds(5);
            while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < due)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            kill(pid, SIGKILL);
            waitpid(pid, &status, WNOHANG);
        }
    }
    // Writes count lines to every publisher, each line paced by period (zero: at once).
    void feed(int count, std::chrono::microseconds period) {
        std::vector<std::thread> writers;
        for (size_t i = 0; i < pipes.size(); ++i)
            writers.emplace_back([this, i, count, period] {
                const std::string serial = "SIM" + std::to_string(10001 + i).substr(1);
                const nlohmann::json outputs = nlohmann::json::parse(
                    R"([{"output": 1, "value": 0.260655, "strobe": 1, "high": 0, "go": 1, "low": 0, "alarm": 0},)"
                    R"( {"output": 2, "value": -3.268198, "strobe": 1, "high": 0, "go": 1, "low": 0, "alarm": 0}])");
                const auto start = Clock::now();
                for (int k = 0; k < count; ++k) {
                    if (period.count() > 0)
                        std::this_thread::sleep_until(start + period * k);
                    const std::string line =
                        gateway::measurementPayload(serial, k + 1, gateway::nowMicros(), outputs) + "\n";
                    if (write(pipes[i], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                        return;
                }
            });
        for (auto &w : writers)
            w.join();
    }
    std::vector<pid_t> pids;
    std::vector<int> pipes;
};

void MosquittoPubPaced(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Meter meter("bench/pub/+/measure");
    Publishers publishers(n);
    const int count = static_cast<int>(kRate * std::chrono::duration<double>(kWindow).count());
    for (auto _ : state) {
        meter.begin();
        publishers.feed(count, std::chrono::microseconds(static_cast<int64_t>(1e6 / kRate)));
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the last ones arrive
    }
    report(state, meter.end(), std::chrono::duration<double>(kWindow).count());
}

// All controllers' payloads through one mosquitto_pub, as the gateway sends them through its one connection.
void MosquittoPubPacedOneConnection(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Meter meter("bench/pub/+/measure");
    Publishers publisher(1);
    const int count = static_cast<int>(kRate * n * std::chrono::duration<double>(kWindow).count());
    for (auto _ : state) {
        meter.begin();
        publisher.feed(count, std::chrono::microseconds(static_cast<int64_t>(1e6 / kRate / n)));
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the last ones arrive
    }
    report(state, meter.end(), std::chrono::duration<double>(kWindow).count());
}

void MosquittoPubFlood(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Meter meter("bench/pub/+/measure");
    Publishers publishers(n);
    const uint64_t count = 5000;
    double seconds = 0;
    for (auto _ : state) {
        const uint64_t before = meter.client.count();
        meter.begin();
        const auto start = Clock::now();
        publishers.feed(static_cast<int>(count), std::chrono::microseconds(0));
        meter.client.waitForCount(before + count * n, 60000);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    auto latencies = meter.end();
    if (latencies.size() < count * n) {
        failed = true;
        state.SkipWithError("not every message arrived");
    }
    report(state, latencies, seconds);
}

// What the gateway's messages cost at the least: one libmosquitto client in this process
// building and publishing the same payloads, one thread per controller at its pace.
void BarePublisher(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::optional<Meter> meter;
    meter.emplace("bench/bare/+/measure");
    mosquitto *mosq = mosquitto_new("bench-bare", true, nullptr);
    mosquitto_int_option(mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_int_option(mosq, MOSQ_OPT_TCP_NODELAY, 1);
    if (mosquitto_connect(mosq, "127.0.0.1", broker().port(), 30) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(mosq) != MOSQ_ERR_SUCCESS) {
        failed = true;
        state.SkipWithError("the bare publisher did not connect");
        mosquitto_destroy(mosq);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const nlohmann::json outputs = nlohmann::json::parse(
        R"([{"output": 1, "value": 0.260655, "strobe": 1, "high": 0, "go": 1, "low": 0, "alarm": 0},)"
        R"( {"output": 2, "value": -3.268198, "strobe": 1, "high": 0, "go": 1, "low": 0, "alarm": 0}])");
    std::atomic<uint64_t> published{0};
    std::atomic<bool> running{true};
    std::vector<std::thread> publishers;
    for (auto _ : state) {
        meter->begin();
        for (int i = 0; i < n; ++i)
            publishers.emplace_back([&, i] {
                const std::string serial = "SIM" + std::to_string(10001 + i).substr(1);
                const std::string topic = "bench/bare/" + serial + "/measure";
                const auto period = std::chrono::microseconds(static_cast<int64_t>(1e6 / kRate));
                auto due = Clock::now();
                for (uint64_t seq = 1; running; ++seq) {
                    const std::string payload = gateway::measurementPayload(serial, seq, gateway::nowMicros(), outputs);
                    if (mosquitto_publish_v5(mosq, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                             payload.data(), 0, false, nullptr) == MOSQ_ERR_SUCCESS)
                        ++published;
                    due += period;
                    std::this_thread::sleep_until(due);
                }
            });
        std::this_thread::sleep_for(kWindow);
    }
    report(state, meter->end(), std::chrono::duration<double>(kWindow).count());
    meter.reset();
    reportCpu(state, [&] { return published.load(); });
    running = false;
    for (auto &p : publishers)
        p.join();
    mosquitto_disconnect(mosq);
    mosquitto_loop_stop(mosq, false);
    mosquitto_destroy(mosq);
}

BENCHMARK(Gateway)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BarePublisher)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Sparkplug)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MosquittoPubPaced)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MosquittoPubPacedOneConnection)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MosquittoPubFlood)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

// Exits 1 when a benchmark ended with an error, so that a test can run it as a check.
int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
