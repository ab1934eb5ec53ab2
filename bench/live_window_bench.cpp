// The Live window's core at work on the simulated controller: the poller
// reading at 100 per second on its thread and the session taking the reads
// twenty times a second, as a face does, with its statistics and the strip
// chart's runs each time. It runs 10 s by default; --live_seconds=600 runs
// the ten minutes an operator may leave it. Counters: the rate achieved, the
// reads missed against the rate, the resident memory at the end against the
// start (flat: the ring is fixed), and the process's CPU time per second.
//
// A second benchmark times one refresh of a full window (10 s at 100/s):
// what the face's timer costs the UI thread.

#include <benchmark/benchmark.h>

#include "ZDS4_DLL.h"
#include "console_core/live_poller.h"
#include "console_core/live_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using namespace std::chrono_literals;

double g_liveSeconds = 10;

double ResidentKiB() {
#ifndef _WIN32
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
#else
    return 0;
#endif
}

double CpuSeconds() {
#ifndef _WIN32
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#else
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

ZDS4_HANDLE OpenSimulated() {
    setenv("ZDS4_SIMULATOR", "1", 1);
    unsetenv("ZDS4_PORTS");
    ZDS4_HANDLE handle = nullptr;
    return ZDS4_OpenByIndex(0, &handle) == 0 ? handle : nullptr;
}

// Everything a face does each time its timer fires, but the drawing.
size_t Refresh(LiveSession& session) {
    size_t work = 0;
    for (int out = 0; out < kLiveOutputs; ++out) {
        work += session.WindowStats(out).count + session.TotalStats(out).count;
        const double end = session.ChartEnd();
        work += session.ChartRuns(out, end - session.Span(), end, 800).points.size();
        work += session.ValueText(out).size();
    }
    return work + session.StatusText(false).size();
}

void BM_LiveAt100PerSecond(benchmark::State& state) {
    ZDS4_HANDLE handle = OpenSimulated();
    if (!handle) {
        state.SkipWithError("no simulated controller");
        return;
    }
    for (auto _ : state) {
        LiveSession session;
        size_t reads = 0, failed = 0;
        double residentAtTen = 0;
        const double cpuBefore = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        {
            LivePoller poller(handle, 100, true);
            auto next = start;
            while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(g_liveSeconds)) {
                next += 50ms;
                std::this_thread::sleep_until(next);
                const std::vector<LiveSample> samples = poller.Take();
                for (const LiveSample& sample : samples) {
                    failed += sample.result != 0;
                }
                reads += samples.size();
                session.Absorb(samples);
                benchmark::DoNotOptimize(Refresh(session));
                // Memory once the ring and the first allocations have settled.
                if (residentAtTen == 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(
                                                                                        std::min(10, static_cast<int>(g_liveSeconds)))) {
                    residentAtTen = ResidentKiB();
                }
            }
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = CpuSeconds() - cpuBefore;
        state.counters["reads_per_s"] = static_cast<double>(reads) / elapsed;
        state.counters["missed"] = std::max(0.0, 100 * elapsed - static_cast<double>(reads));
        state.counters["failed"] = static_cast<double>(failed);
        state.counters["cpu_percent"] = 100 * cpu / elapsed;
        state.counters["rss_settled_KiB"] = residentAtTen;
        state.counters["rss_growth_KiB"] = ResidentKiB() - residentAtTen;
        state.SetIterationTime(elapsed);
    }
    ZDS4_Close(handle);
}
BENCHMARK(BM_LiveAt100PerSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// One timer tick of a full window: the statistics over 1000 reads and since
// start, and the chart's runs for 800 columns, for both outputs.
void BM_LiveRefreshFullWindow(benchmark::State& state) {
    LiveSession session;
    std::vector<LiveSample> samples;
    for (int i = 0; i < 1000; ++i) {
        LiveSample s;
        s.time = i * 0.01;
        s.out[0].value = 2 + 5 * std::sin(i * 0.0157);
        s.out[1].value = -1 + 3 * std::sin(i * 0.0105);
        s.out[0].go = s.out[1].go = true;
        samples.push_back(s);
    }
    session.Absorb(samples);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Refresh(session));
    }
}
BENCHMARK(BM_LiveRefreshFullWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Our own flag, taken out before the benchmark library reads the rest.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const char* flag = "--live_seconds=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            g_liveSeconds = std::max(1.0, std::atof(argv[i] + std::strlen(flag)));
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
