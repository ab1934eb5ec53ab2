// Opening and closing a simulated controller millions of times in one
// process: every open must succeed and the memory the process holds must stay
// where it was.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "ZDS4_DLL.h"

namespace {

// Resident set size in KiB.
long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

void OpenAndClose(benchmark::State &state) {
    setenv("ZDS4_SIMULATOR", "1", 1);
    unsetenv("ZDS4_PORTS");
    ZDS4_HANDLE h = nullptr;
    // Warm up, so that what the first open sets up once is not counted as growth.
    for (int i = 0; i < 1000; ++i)
        if (ZDS4_Open(&h, "SIM00001") != 0 || ZDS4_Close(h) != 0) {
            state.SkipWithError("open failed while warming up");
            return;
        }
    const long before = residentKiB();
    uint64_t opens = 0;
    for (auto _ : state) {
        if (ZDS4_Open(&h, "SIM00001") != 0) {
            state.SkipWithError("an open failed");
            break;
        }
        ++opens;
        if (ZDS4_Close(h) != 0) {
            state.SkipWithError("a close failed");
            break;
        }
    }
    state.counters["opens"] = static_cast<double>(opens);
    state.counters["rss_growth_KiB"] = static_cast<double>(residentKiB() - before);
}

} // namespace

// Past the million opens after which the handle table once ran dry.
BENCHMARK(OpenAndClose)->Iterations(3000000)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
