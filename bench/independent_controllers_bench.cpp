// Exchanges per second with independent in-process simulated controllers:
// one thread on one controller, then 16 threads, each on a controller of its
// own. Nothing is shared between the controllers, so the aggregate rate should
// grow with the threads as far as the cores allow; what is shared is the
// process-wide last-error pair and function-name tag of every call.
//
// Prints the aggregate rate of 16 threads over the one thread's rate, with the
// cores the machine has (both rates are wall-clock rates).
//
// Then eight threads share one controller: turns go in arrival order, so no
// call should wait much longer than for the seven others' exchanges. Prints
// the longest time one call took, from asking for its turn to its result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ZDS4_DLL.h"

namespace {

constexpr int kControllers = 16;
ZDS4_HANDLE g_handles[kControllers] = {};

// A long setting read with BCC: a whole exchange with the request composed,
// the reply read, checked and converted.
void ExchangesOnOwnController(benchmark::State &state) {
    ZDS4_HANDLE h = g_handles[state.thread_index() % kControllers];
    int32_t value = 0;
    for (auto _ : state) {
        if (ZDS4_OutTriggerDelay(h, 0, ZDS4_READ, &value, true) != 0) {
            state.SkipWithError("an exchange failed");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ExchangesOnOwnController)->Threads(1)->Threads(kControllers)->UseRealTime()->MinTime(1.0);

std::atomic<int64_t> g_longestNs{0};

void EightThreadsShareOneController(benchmark::State &state) {
    using Clock = std::chrono::steady_clock;
    ZDS4_HANDLE h = g_handles[0];
    int32_t value = 0;
    for (auto _ : state) {
        const auto asked = Clock::now();
        if (ZDS4_OutTriggerDelay(h, 0, ZDS4_READ, &value, true) != 0) {
            state.SkipWithError("an exchange failed");
            break;
        }
        const int64_t took = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - asked).count();
        int64_t longest = g_longestNs.load(std::memory_order_relaxed);
        while (took > longest && !g_longestNs.compare_exchange_weak(longest, took, std::memory_order_relaxed))
            ;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(EightThreadsShareOneController)->Threads(8)->UseRealTime()->MinTime(1.0);

// Remembers each run's aggregate rate, so that the ratio can be printed.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end() && !run.error_occurred && run.run_type == Run::RT_Iteration &&
                run.run_name.function_name == "ExchangesOnOwnController")
                (run.threads == 1 ? one : many) = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double one = 0, many = 0;
};

} // namespace

int main(int argc, char **argv) {
    setenv("ZDS4_SIMULATOR", std::to_string(kControllers).c_str(), 1);
    unsetenv("ZDS4_PORTS");
    for (int i = 0; i < kControllers; ++i) {
        char serial[16];
        std::snprintf(serial, sizeof serial, "SIM%05d", i + 1);
        if (ZDS4_Open(&g_handles[i], serial) != 0) {
            std::fprintf(stderr, "cannot open %s\n", serial);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (ZDS4_HANDLE h : g_handles)
        ZDS4_Close(h);
    if (reporter.one > 0 && reporter.many > 0)
        std::printf("%d threads on %d controllers: %.1f x the rate of one thread (%u cores)\n", kControllers,
                    kControllers, reporter.many / reporter.one, std::thread::hardware_concurrency());
    std::printf("8 threads on one controller: the longest call took %.1f us\n",
                static_cast<double>(g_longestNs.load()) / 1000.0);
    return 0;
}
