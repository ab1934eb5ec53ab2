// What recording (ZDS4_RECORD) adds to a buffered-data upload: the same upload
// of 10 000 points from an in-memory transport, plain and through the
// recording device, in each form; CPU time per upload and the ratio of the two.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "ZDS4_DLL.h"
#include "link/driver.h"
#include "link/recording.h"
#include "link/transport.h"
#include "memory_device.h"
#include "protocol/frame_codec.h"

namespace {

constexpr uint32_t kPoints = 10000;

// Appends the two check characters that bccOf computes over the whole body, then a CR. The field
// has no terminating zero, so its length of 2 is passed explicitly.
std::string sealed(const std::string &body) {
    char field[2];
    zds4::frame::bccOf(reinterpret_cast<const uint8_t *>(body.data()), body.size(), field);
    return body + std::string(field, 2) + "\r";
}

// std::clock counts the processor time of the whole process, so time spent waiting does not enter
// the sums.
double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A recording file of its own, emptied between uploads so that it stays small.
struct RecordingFile {
    RecordingFile() {
        // The process id keeps two benchmark processes running at once out of each other's file.
        path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zds4-recording-bench-" +
               std::to_string(getpid());
        std::remove(path.c_str());
        setenv("ZDS4_RECORD", path.c_str(), 1);
    }
    ~RecordingFile() {
        unsetenv("ZDS4_RECORD");
        std::remove(path.c_str());
    }
    // Truncates in place rather than removing, so the path stays the same file between uploads.
    void empty() const { (void)truncate(path.c_str(), 0); }
    std::string path;
};

void compare(benchmark::State &state, const std::string &reply, const std::function<uint32_t(ZDS4_HANDLE)> &upload) {
    // Built before the devices, so that ZDS4_RECORD is set when recordIfAsked runs, and destroyed
    // after both handles are closed.
    const RecordingFile file;
    const ZDS4_HANDLE plain = zds4::driver::attachDevice(std::make_shared<zds4::test::MemoryDevice>(reply));
    const ZDS4_HANDLE recorded = zds4::driver::attachDevice(
        zds4::driver::recordIfAsked(std::make_unique<zds4::test::MemoryDevice>(reply), "BENCH001"));
    double plainCpu = 0, recordedCpu = 0;
    // Each pass runs both uploads back to back, so a change in machine load falls on both sums
    // alike.
    for (auto _ : state) {
        double start = cpuSeconds();
        const uint32_t a = upload(plain);
        plainCpu += cpuSeconds() - start;
        start = cpuSeconds();
        const uint32_t b = upload(recorded);
        recordedCpu += cpuSeconds() - start;
        if (a != 0 || b != 0) {
            state.SkipWithError("an upload failed");
            break;
        }
        // Emptying the file stays out of the library's timing; the two CPU sums exclude it anyway,
        // as they cover the upload calls only.
        state.PauseTiming();
        file.empty();
        state.ResumeTiming();
    }
    zds4::driver::FT_Close(plain);
    zds4::driver::FT_Close(recorded);
    // With no completed pass, or a plain sum too small for the clock to register, the divisions
    // below would be by zero.
    if (state.iterations() == 0 || plainCpu <= 0)
        return;
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainCpu * 1e3 / n;
    state.counters["recorded_ms"] = recordedCpu * 1e3 / n;
    state.counters["ratio"] = recordedCpu / plainCpu;
}

void Normal(benchmark::State &state) {
    std::string texts;
    char text[16];
    for (uint32_t i = 0; i < kPoints; ++i) {
        // Every point takes 11 characters, matching the data buffer below: i = 1 gives
        // "+001.007919", i = 3 gives "-003.023757".
        std::snprintf(text, sizeof text, "%c%03u.%06u", i % 3 ? '+' : '-', i % 1000, (i * 7919u) % 1000000);
        texts += text;
    }
    std::string data(11 * kPoints, '\0');
    compare(state, sealed("%EE$RLA" + texts), [&](ZDS4_HANDLE h) {
        BufferDataRequest r{1, kPoints, 0, data.data()};
        return ZDS4_GetBufferDataNormal(h, 0, &r, true);
    });
}

// Binary values are the worst case for a recording: most bytes are escaped.
void Binary(benchmark::State &state) {
    std::string values(4 * kPoints, '\0');
    // 37 is odd, so any 256 consecutive bytes take every value once, CR included (i = 201 gives
    // 13).
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<char>(i * 37);
    std::string data(values.size(), '\0');
    compare(state, sealed("%EE$RLC" + values), [&](ZDS4_HANDLE h) {
        BufferDataRequest r{1, kPoints, 0, data.data()};
        return ZDS4_GetBufferBinaryData(h, 0, &r, true);
    });
}

void Rapid(benchmark::State &state) {
    std::string values = "+500.000000";
    // Starts at 1 because the first value is already in place; all 10000 are 11 characters long,
    // while the caller's buffer has 12 bytes per point.
    for (uint32_t k = 1; k < kPoints; ++k)
        values += k % 2 ? "+1234567890" : "-1234567890";
    std::string data(12 * kPoints, '\0');
    compare(state, sealed("%EE$RLB" + values), [&](ZDS4_HANDLE h) {
        BufferDataRequest r{1, kPoints, 0, data.data()};
        const int32_t absolute = 0;
        return ZDS4_GetBufferDataRapid(h, 0, &r, &absolute, true);
    });
}

} // namespace

// The time shown covers a plain and a recorded upload together; the counters separate them.
BENCHMARK(Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(Rapid)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
