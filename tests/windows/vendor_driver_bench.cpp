// The vendor-driver path against the stand-in ftd2xx.dll beside it: short
// exchanges with and without the adapter tuned, and a 99 999-point normal
// upload, over USB packets at wire speed and queued at once, next to the same
// upload over the in-memory transport. Google Benchmark is not to be had for
// MinGW, so this keeps its discipline by hand: every figure is the median of
// several repetitions, printed with the smallest and largest.
//   vendor_driver_bench [--quick]   (--quick: fewer and smaller runs, a smoke test)
// Exit status 1 when an upload took more driver reads than packets plus two.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZDS4_DLL.h"
#include "environment.h"
#include "link/driver.h"
#include "link/transport.h"
#include "memory_device.h"
#include "standin/standin.h"

namespace {

using zds4::standin::Config;
using zds4::standin::Delivery;
using Clock = std::chrono::steady_clock;

// Figures of one measured series, in whatever unit the samples had: milliseconds, driver reads or
// packets.
struct Spread {
    double median = 0, least = 0, most = 0;
};

// Takes its samples by value, so sorting leaves the caller's vector in run order. The vector must
// not be empty. With an odd count the median is the middle sample; with an even one it is the
// upper of the two middle ones, so of two samples it equals the largest.
Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// CPU time of the calling thread alone, kernel and user together; work done on other threads does
// not show in it. FILETIME counts units of 100 ns, hence 10 000 to the millisecond.
double threadCpuMs() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    // The high half is widened to 64 bits before the shift, which would otherwise lose it.
    const auto ticks = [](FILETIME t) { return (uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime); };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// Builds a reply of 7 header bytes, 11 bytes a point and 3 closing bytes: 99 999 points give 1 099
// 999 bytes. Values vary with the index but repeat from run to run: point 0 is "-000.000000",
// point 1 "+001.007919".
std::string normalReply(uint32_t points) {
    std::string reply = "%EE$RLA";
    char text[16];
    for (uint32_t i = 0; i < points; ++i) {
        std::snprintf(text, sizeof text, "%c%03u.%06u", i % 3 ? '+' : '-', i % 1000, (i * 7919u) % 1000000);
        reply += text;
    }
    return reply + "**\r";
}

// Cost of one upload; reads and packets stay 0 when no driver was passed in.
struct Upload {
    double wallMs, cpuMs;
    uint64_t reads, packets;
};

// Times a single upload into a fresh buffer, allocated before the clock starts. A null driver
// means there are no counters to read. On failure ok is cleared, never set, so one bad run marks
// the whole program; the figures are returned all the same.
Upload upload(ZDS4_HANDLE h, uint32_t points, const zds4::standin::StandIn *driver, bool &ok) {
    std::vector<char> data(11 * size_t{points});
    BufferDataRequest request{1, points, 0, data.data()};
    const zds4::standin::Counters before = driver ? driver->counters() : zds4::standin::Counters{};
    const double cpu = threadCpuMs();
    const auto start = Clock::now();
    const uint32_t result = ZDS4_GetBufferDataNormal(h, 0, &request, false);
    // Braced initialisers are evaluated left to right, so the wall clock is read before the CPU
    // time.
    Upload u{std::chrono::duration<double, std::milli>(Clock::now() - start).count(), threadCpuMs() - cpu, 0, 0};
    if (driver) {
        const zds4::standin::Counters after = driver->counters();
        // The counters are running totals; the difference belongs to this upload alone.
        u.reads = after.reads - before.reads;
        u.packets = after.packets - before.packets;
    }
    if (result != 0) {
        std::printf("upload failed with result %u\n", result);
        ok = false;
    }
    return u;
}

} // namespace

int main(int argc, char **argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    zds4::test::unsetEnv("ZDS4_SIMULATOR");
    const zds4::standin::StandIn driver;
    if (!driver.ready()) {
        std::printf("no stand-in ftd2xx.dll beside the program\n");
        return 2;
    }
    bool ok = true;
    const int repetitions = quick ? 3 : 7;
    std::printf("%d-bit, median of %d repetitions [least, most]\n\n", int(sizeof(void *) * 8), repetitions);

    // Short exchanges: one integer read each, over packets at wire speed.
    struct Tuning {
        const char *what;
        uint32_t refuseLatencyTimer, ignoreEventChar;
    };
    const Tuning tunings[] = {{"latency timer left at 16 ms", 1, 1},
                              {"latency timer 2 ms", 0, 1},
                              {"latency timer 2 ms, CR as event character", 0, 0}};
    const int exchanges = quick ? 10 : 50;
    std::printf("integer read (15-byte reply), %d exchanges a repetition:\n", exchanges);
    for (const Tuning &t : tunings) {
        Config c = zds4::standin::packets();
        c.refuseLatencyTimer = t.refuseLatencyTimer;
        c.ignoreEventChar = t.ignoreEventChar;
        driver.configure(c);
        ZDS4_HANDLE h = nullptr;
        if (ZDS4_Open(&h, "SA000001") != 0) {
            std::printf("open failed\n");
            return 1;
        }
        std::vector<double> perExchange;
        for (int r = 0; r < repetitions; ++r) {
            const auto start = Clock::now();
            for (int i = 0; i < exchanges; ++i) {
                uint32_t mode = 0;
                // The call stands left of &&, so the exchange still runs, and is timed, after an
                // earlier one has failed.
                ok = ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &mode, true) == 0 && ok;
            }
            // One sample is the mean over a repetition's exchanges, so the spread is between
            // repetitions, not single exchanges.
            perExchange.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() / exchanges);
        }
        ZDS4_Close(h);
        const Spread s = spreadOf(perExchange);
        std::printf("  %-44s %7.3f ms [%.3f, %.3f], %6.0f exchanges/s\n", t.what, s.median, s.least, s.most,
                    1000.0 / s.median);
    }

    // The 99 999-point normal upload, the same reply every time.
    const uint32_t points = 99999;
    const std::string reply = normalReply(points);
    // Set only now, because the integer reads above need their own replies.
    driver.cannedReply(reply);
    std::printf("\nnormal upload of %u points (%zu-byte reply):\n", points, reply.size());

    std::vector<double> memoryMs, queuedMs;
    {
        auto device = std::make_shared<zds4::test::MemoryDevice>(reply);
        ZDS4_HANDLE h = zds4::driver::attachDevice(device);
        for (int r = 0; r < repetitions; ++r)
            memoryMs.push_back(upload(h, points, nullptr, ok).wallMs);
        zds4::driver::FT_Close(h);
    }
    {
        driver.configure(Config{}); // queued whole at once: the time is the library's and the driver's CPU
        ZDS4_HANDLE h = nullptr;
        ZDS4_Open(&h, "SA000001");
        std::vector<double> reads;
        for (int r = 0; r < repetitions; ++r) {
            const Upload u = upload(h, points, &driver, ok);
            queuedMs.push_back(u.wallMs);
            reads.push_back(static_cast<double>(u.reads));
        }
        ZDS4_Close(h);
        const Spread m = spreadOf(memoryMs), q = spreadOf(queuedMs);
        std::printf("  %-44s %7.2f ms [%.2f, %.2f]\n", "in-memory transport", m.median, m.least, m.most);
        std::printf("  %-44s %7.2f ms [%.2f, %.2f], %.0f driver reads\n", "stand-in driver, reply queued at once",
                    q.median, q.least, q.most, spreadOf(reads).median);
        // Printed for the reader only: a ratio above the goal does not change the exit status.
        std::printf("  %-44s %7.2f\n", "ratio (goal: at most 1.5)", q.median / m.median);
    }
    {
        // At wire speed one upload takes about 12 s: fewer repetitions.
        driver.configure(zds4::standin::packets());
        // At ten bits a byte, 1 099 999 bytes at 921600 baud need about 11.9 s.
        ZDS4_HANDLE h = nullptr;
        ZDS4_Open(&h, "SA000001");
        const uint32_t n = quick ? 2000 : points;
        // The canned reply must hold as many points as the upload asks for, so the smaller run
        // needs its own.
        if (quick)
            driver.cannedReply(normalReply(n));
        std::vector<double> wall, cpu, reads, packets;
        for (int r = 0; r < (quick ? 2 : 3); ++r) {
            const Upload u = upload(h, n, &driver, ok);
            wall.push_back(u.wallMs);
            cpu.push_back(u.cpuMs);
            reads.push_back(static_cast<double>(u.reads));
            packets.push_back(static_cast<double>(u.packets));
            // Checked for each upload, not on the medians. Full 62-byte packets would carry the
            // long reply in 17 742, allowing 17 744 reads.
            if (u.reads > u.packets + 2) {
                std::printf("  %llu driver reads for %llu packets\n", static_cast<unsigned long long>(u.reads),
                            static_cast<unsigned long long>(u.packets));
                ok = false;
            }
        }
        ZDS4_Close(h);
        const Spread w = spreadOf(wall), c = spreadOf(cpu);
        std::printf("  %u points over 62-byte packets at 921600 baud, %d repetitions:\n", n, quick ? 2 : 3);
        std::printf("    wall %.0f ms [%.0f, %.0f], calling thread's CPU %.0f ms [%.0f, %.0f]\n", w.median, w.least,
                    w.most, c.median, c.least, c.most);
        // The two medians are taken separately and may come from different repetitions.
        std::printf("    %.0f driver reads for %.0f packets (goal: at most packets + 2)\n", spreadOf(reads).median,
                    spreadOf(packets).median);
    }
    driver.cannedReply("");
    // A failed exchange or upload also clears ok, not just a read count over the limit.
    std::printf("\n%s\n", ok ? "all goals of the read counts met" : "FAILED");
    return ok ? 0 : 1;
}
