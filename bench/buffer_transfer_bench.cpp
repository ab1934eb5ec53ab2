// Full-range buffered-data and limit-data transfers through an in-memory
// transport: the library's own CPU time per transfer next to the time the
// same bytes take on the wire at 921600 baud 8N1 (92160 bytes per second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "ZDS4_DLL.h"
#include "link/driver.h"
#include "protocol/frame_codec.h"
#include "memory_device.h"

namespace {

using zds4::test::MemoryDevice;

constexpr double kWireBytesPerSecond = 92160.0;
constexpr uint32_t kPoints = 99999;
constexpr uint32_t kLimitPoints = 96000;

// Appends the two check characters computed over the whole body, leading % included, and the
// closing carriage return, so a reply is 3 bytes longer than its body. The field has no
// terminating zero, hence the explicit length 2.
std::string sealed(const std::string &body) {
    char field[2];
    zds4::frame::bccOf(reinterpret_cast<const uint8_t *>(body.data()), body.size(), field);
    return body + std::string(field, 2) + "\r";
}

// Joins n values of exactly 11 characters with no separator: i = 1 gives "+001.007919". Readers
// find a point by its offset alone, so the width must not vary.
std::string measurementTexts(uint32_t n) {
    std::string texts;
    char text[16];
    for (uint32_t i = 0; i < n; ++i) {
        std::snprintf(text, sizeof text, "%c%03u.%06u", i % 3 ? '+' : '-', i % 1000, (i * 7919u) % 1000000);
        texts += text;
    }
    return texts;
}

// One full 11-character value, then n - 1 signed differences of 2 characters, or 11 when wide. For
// 99999 points that makes 200007 or 1099989 bytes.
std::string rapidData(uint32_t n, bool wide) {
    std::string data = "+500.000000";
    // Signs alternate, so the differences cancel in pairs and their running sum never strays
    // further than one difference from the first value.
    for (uint32_t k = 1; k < n; ++k)
        data += wide ? (k % 2 ? "+1234567890" : "-1234567890") : (k % 2 ? "+1" : "-1");
    return data;
}

// CPU time of the process, which runs the transfers on one thread.
double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Runs one transfer per iteration and reports its CPU time against the wire time.
void runTransfer(benchmark::State &state, const std::string &reply, const std::function<uint32_t(ZDS4_HANDLE)> &call) {
    // Ownership is shared with the driver, because the loop still asks the device for its byte
    // count after attaching it.
    auto device = std::make_shared<MemoryDevice>(reply);
    ZDS4_HANDLE handle = zds4::driver::attachDevice(device);
    double cpu = 0;
    uint64_t wireBytes = 0;
    for (auto _ : state) {
        // The device's count keeps growing across iterations; the difference gives this transfer's
        // request alone.
        const uint64_t writtenBefore = device->bytesWritten();
        const double start = cpuSeconds();
        const uint32_t result = call(handle);
        cpu += cpuSeconds() - start;
        // Leaves the loop instead of returning, so that the handle is still closed below.
        if (result != 0) {
            state.SkipWithError("transfer failed");
            break;
        }
        wireBytes = device->bytesWritten() - writtenBefore + reply.size();
    }
    zds4::driver::FT_Close(handle);
    if (state.iterations() == 0)
        return;
    // CPU time is averaged over the iterations, while wireBytes holds one transfer. The normal
    // read's reply of 7 + 1099989 + 3 bytes alone takes about 11936 ms on the wire.
    const double cpuMs = cpu * 1e3 / static_cast<double>(state.iterations());
    const double wireMs = static_cast<double>(wireBytes) / kWireBytesPerSecond * 1e3;
    state.counters["wire_bytes"] = static_cast<double>(wireBytes);
    state.counters["lib_cpu_ms"] = cpuMs;
    state.counters["wire_ms"] = wireMs;
    state.counters["share_pct"] = cpuMs / wireMs * 100.0;
}

void NormalRead(benchmark::State &state) {
    std::string data(11 * kPoints, '\0');
    runTransfer(state, sealed("%EE$RLA" + measurementTexts(kPoints)), [&](ZDS4_HANDLE h) {
        BufferDataRequest r{1, kPoints, 0, data.data()};
        return ZDS4_GetBufferDataNormal(h, 0, &r, true);
    });
}

void BinaryRead(benchmark::State &state) {
    std::string values(4 * kPoints, '\0');
    // Since 37 is odd, the bytes run through all 256 values, the carriage return that also ends
    // the reply among them (first at i = 201).
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<char>(i * 37);
    std::string data(values.size(), '\0');
    runTransfer(state, sealed("%EE$RLC" + values), [&](ZDS4_HANDLE h) {
        BufferDataRequest r{1, kPoints, 0, data.data()};
        return ZDS4_GetBufferBinaryData(h, 0, &r, true);
    });
}

void RapidRead(benchmark::State &state, bool wide) {
    // 12 bytes a point here, one more than the first value has on the wire.
    std::string data(12 * kPoints, '\0');
    runTransfer(state, sealed("%EE$RLB" + rapidData(kPoints, wide)), [&](ZDS4_HANDLE h) {
        BufferDataRequest r{1, kPoints, 0, data.data()};
        const int32_t absolute = 0;
        return ZDS4_GetBufferDataRapid(h, 0, &r, &absolute, true);
    });
}

// BENCHMARK registers functions taking only the state, so each width gets its own wrapper.
void RapidReadSmallDifferences(benchmark::State &state) { RapidRead(state, false); }
void RapidReadTenDigitDifferences(benchmark::State &state) { RapidRead(state, true); }

// Here the bulk travels in the request: 96000 values make 1056000 bytes, against a reply of 10.
void LimitWrite(benchmark::State &state) {
    std::string texts = measurementTexts(kLimitPoints);
    runTransfer(state, sealed("%EE$WHZ"), [&](ZDS4_HANDLE h) {
        LimitDataRequest r{1, kLimitPoints, texts.data()};
        return ZDS4_BufferUpperLimit1Data(h, 1, &r, true);
    });
}

} // namespace

BENCHMARK(NormalRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidReadSmallDifferences)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidReadTenDigitDifferences)->Unit(benchmark::kMillisecond);
BENCHMARK(LimitWrite)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
