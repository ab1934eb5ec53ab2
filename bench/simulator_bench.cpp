// Exchanges per second for one integer read (ZDS4_CmnSamplingCycle):
//  - through the in-process simulator;
//  - through zds4-sim on a pseudo-terminal and the library's serial transport;
//  - the baseline: the same request, composed by the same codec, written and
//    its reply read up to CR over the same pseudo-terminal with plain write()
//    and read() calls, taking as many bytes per read() as are there. Before it
//    is timed, the baseline must send the library's bytes and get the
//    library's reply; otherwise it is skipped with an error.
// Prints the ratio of the library's time per exchange to the baseline's, and
// exits 1 when a benchmark ended with an error (so a test can run the check).
//
// zds4-sim is found through ZDS4_SIM_PROGRAM or next to this program's build
// folder (../simulator/zds4-sim).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ZDS4_DLL.h"
#include "protocol/frame_codec.h"
#include "sim_process.h"
#include "trace_capture.h"

namespace {

using namespace zds4;

// The read of the sampling cycle with BCC, as ZDS4_CmnSamplingCycle sends it.
std::string samplingCycleRequest() {
    frame::Request request;
    frame::compose(request, "RSP", '5', {}, true);
    return std::string(request.bytes, request.size);
}

// The text between prefix and ">\n" of the first trace line that holds prefix.
std::string traced(const std::vector<std::string> &lines, const std::string &prefix) {
    for (const std::string &line : lines)
        if (const size_t at = line.find(prefix); at != std::string::npos) {
            const size_t from = at + prefix.size();
            const size_t to = line.rfind(">\n");
            return to == std::string::npos || to < from ? std::string() : line.substr(from, to - from);
        }
    return {};
}

// The bytes one library exchange sent and received, as its trace shows them.
struct LibraryExchange {
    std::string sent, received;
};

std::string simProgram() {
    if (const char *p = std::getenv("ZDS4_SIM_PROGRAM"))
        return p;
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return "zds4-sim";
    std::string dir(self);
    dir.resize(dir.find_last_of('/'));
    dir.resize(dir.find_last_of('/'));
    return dir + "/simulator/zds4-sim";
}

// One zds4-sim for the pseudo-terminal benchmarks, stopped at exit.
test::SimProcess &sim() {
    static test::SimProcess s(simProgram());
    return s;
}

void libraryExchanges(benchmark::State &state, const char *serial) {
    ZDS4_HANDLE h = nullptr;
    if (ZDS4_Open(&h, serial) != 0) {
        state.SkipWithError("cannot open the controller");
        return;
    }
    uint32_t value = 0;
    for (auto _ : state) {
        if (ZDS4_CmnSamplingCycle(h, ZDS4_READ, &value, true) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    ZDS4_Close(h);
    state.counters["exchanges/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

void BM_InProcessSimulator(benchmark::State &state) {
    setenv("ZDS4_SIMULATOR", "1", 1);
    unsetenv("ZDS4_PORTS");
    libraryExchanges(state, "SIM00001");
}
BENCHMARK(BM_InProcessSimulator)->UseRealTime();

void BM_LibraryOverPty(benchmark::State &state) {
    if (!sim().running()) {
        state.SkipWithError("zds4-sim did not start");
        return;
    }
    setenv("ZDS4_PORTS", ("BENCH=" + sim().path()).c_str(), 1);
    unsetenv("ZDS4_SIMULATOR");
    libraryExchanges(state, "BENCH");
}
BENCHMARK(BM_LibraryOverPty)->UseRealTime()->MinTime(0.5);

LibraryExchange libraryExchangeOverPty() {
    setenv("ZDS4_PORTS", ("BENCH=" + sim().path()).c_str(), 1);
    unsetenv("ZDS4_SIMULATOR");
    LibraryExchange seen;
    ZDS4_HANDLE h = nullptr;
    if (ZDS4_Open(&h, "BENCH") != 0)
        return seen;
    {
        test::TraceCapture trace;
        uint32_t value = 0;
        if (ZDS4_CmnSamplingCycle(h, ZDS4_READ, &value, true) == 0) {
            seen.sent = traced(trace.lines(), "<Send Command : ");
            seen.received = traced(trace.lines(), "<Receive Command : ");
        }
    }
    ZDS4_Close(h);
    return seen;
}

// One request written and its reply read up to CR; false on a failed call.
bool baselineExchange(int fd, const std::string &request, char (&reply)[256], size_t &got) {
    if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
        return false;
    got = 0;
    while (got == 0 || reply[got - 1] != '\r') {
        const ssize_t n = read(fd, reply + got, sizeof reply - got);
        if (n <= 0 || got + static_cast<size_t>(n) >= sizeof reply)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

void BM_BaselineOverPty(benchmark::State &state) {
    const LibraryExchange library = sim().running() ? libraryExchangeOverPty() : LibraryExchange{};
    const std::string request = samplingCycleRequest();
    if (library.received.empty() || library.sent != request) {
        state.SkipWithError("the baseline's request is not the library's");
        return;
    }
    const int fd = open(sim().path().c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    if (fd < 0 || tcgetattr(fd, &tio) != 0) {
        state.SkipWithError("cannot open the pseudo-terminal");
        if (fd >= 0)
            close(fd);
        return;
    }
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    char reply[256];
    size_t got = 0;
    if (!baselineExchange(fd, request, reply, got) || std::string(reply, got) != library.received) {
        state.SkipWithError("the baseline does not get the library's reply");
        close(fd);
        return;
    }
    for (auto _ : state) {
        if (!baselineExchange(fd, request, reply, got)) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    close(fd);
    state.counters["exchanges/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BaselineOverPty)->UseRealTime()->MinTime(0.5);

// Keeps each run's time per exchange so that the ratio of the medians can be
// printed; the machine's load moves single runs by more than the margin.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            failed |= run.error_occurred;
            if (!run.error_occurred && run.iterations > 0 && run.run_type == Run::RT_Iteration)
                perExchange[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string &name) {
        std::vector<double> &v = perExchange[name];
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> perExchange;
    bool failed = false;
};

} // namespace

int main(int argc, char **argv) {
    // By default: nine runs of each, interleaved at random, so that both sides
    // of the ratio see the same machine.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    if (!given) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double lib = reporter.median("BM_LibraryOverPty"), base = reporter.median("BM_BaselineOverPty");
    if (lib > 0 && base > 0)
        std::printf("median time per exchange over the pseudo-terminal: library %.0f ns, baseline %.0f ns, "
                    "library/baseline %.3f\n",
                    lib, base, lib / base);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
