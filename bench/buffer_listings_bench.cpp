// Building the console's listings of a full-range buffered-data read (99999
// points) and turning them into the shown text, against the wire time of the
// upload they list (buffer_transfer_bench has the uploads themselves).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "base/latin1.h"
#include "console_core/buffer_listings.h"

namespace {

constexpr uint32_t kPoints = 99999;
constexpr double kWireBytesPerSecond = 92160.0;

// Point values as each read leaves them in the caller's buffer.
std::string PointData(BufferForm form) {
    std::string data;
    data.reserve(PointBytes(form) * kPoints);
    char text[16];
    for (uint32_t i = 0; i < kPoints; ++i) {
        const int32_t micro = static_cast<int32_t>((i * 7919u) % 2000000000u) - 1000000000;
        switch (form) {
        case BufferForm::Normal:
            std::snprintf(text, sizeof text, "%c%03u.%06u", i % 3 ? '+' : '-', i % 1000, (i * 7919u) % 1000000);
            data.append(text, 11);
            break;
        case BufferForm::Rapid:
            std::snprintf(text, sizeof text, "%c%04u.%06u", i % 3 ? '+' : '-', i % 10000, (i * 7919u) % 1000000);
            data.append(text, 12);
            break;
        case BufferForm::Binary:
            for (int shift = 24; shift >= 0; shift -= 8) {
                data += static_cast<char>(static_cast<uint32_t>(micro) >> shift);
            }
            break;
        }
    }
    return data;
}

// Reply bytes of the upload, request included: normal 11, binary 4 bytes a
// point; rapid at its shortest, 2 characters a difference.
double WireMs(BufferForm form) {
    const double reply = form == BufferForm::Normal   ? 11.0 * kPoints + 10
                         : form == BufferForm::Binary ? 4.0 * kPoints + 10
                                                      : 11.0 + 2.0 * (kPoints - 1) + 10;
    return (reply + 21) / kWireBytesPerSecond * 1e3;
}

void BufferListing(benchmark::State& state, BufferForm form, bool shown) {
    const std::string data = PointData(form);
    size_t length = 0;
    for (auto _ : state) {
        const auto listing =
            BufferReadListing(form, reinterpret_cast<ZDS4_HANDLE>(0x1234), 1, kPoints, 0, 0, data.data());
        length = listing.text.size();
        if (shown) {
            QString text = FromLatin1(ShownListing(listing.text));
            benchmark::DoNotOptimize(text.data());
        }
        benchmark::DoNotOptimize(listing.text.data());
    }
    state.counters["listing_bytes"] = static_cast<double>(length);
    state.counters["wire_ms"] = WireMs(form);
}

}  // namespace

BENCHMARK_CAPTURE(BufferListing, Normal, BufferForm::Normal, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BufferListing, Rapid, BufferForm::Rapid, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BufferListing, Binary, BufferForm::Binary, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BufferListing, NormalShown, BufferForm::Normal, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BufferListing, RapidShown, BufferForm::Rapid, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BufferListing, BinaryShown, BufferForm::Binary, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
