// Shared pieces of the end-to-end tests: an open simulated controller, a clock
// the test moves, and the console's buffering settings.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ZDS4_DLL.h"
#include "environment.h"
#include "simulator/transport/simulated_transport.h"

namespace zds4::e2e {

constexpr uint32_t kAccessCode = 0x4D41494E; // "MAIN", the build's default

// Shortens the library's read time-out so that a reply that never comes costs
// little; the maintenance entry is the library's own way to do it.
inline uint32_t setReadTimeout(ZDS4_HANDLE h, uint32_t ms) {
    ZDS4_MaintenanceLink link{h, nullptr};
    ZDS4_MaintenanceRequest request{0x54050607, ms, ms};
    return ZDS4_Maintenance(kAccessCode, &link, nullptr, nullptr, &request);
}

// SIM00001 opened through the device list, its model reset and on a clock
// that the test moves; closed at the end.
class SimulatedController : public ::testing::Test {
protected:
    void SetUp() override {
        test::setEnv("ZDS4_SIMULATOR", "2");
        test::unsetEnv("ZDS4_PORTS");
        driver::withSimulatedController(0, [this](sim::Controller &c) {
            c.reset();
            c.setClock([this] { return now.load(); });
        });
        ASSERT_EQ(ZDS4_Open(&h, "SIM00001"), 0u);
    }
    void TearDown() override {
        EXPECT_EQ(ZDS4_Close(h), 0u);
        driver::withSimulatedController(0, [](sim::Controller &c) {
            c.clearFaults();
            c.setClock(sim::steadyMicros);
        });
    }
    void inject(const sim::Fault &fault) {
        driver::withSimulatedController(0, [&](sim::Controller &c) { c.injectFault(fault); });
    }
    void advanceMs(uint64_t ms) { now += ms * 1000; }

    ZDS4_HANDLE h = nullptr;
    std::atomic<uint64_t> now{5000000};
};

inline int32_t controllerError() {
    int32_t code = 0;
    ZDS4_GetLastError(&code);
    return code;
}

// Two threads, one per head, write values the other never writes and read
// them back. Returns the calls that failed and the read-backs that carried a
// value not written by the reading thread.
struct Tally {
    uint32_t failed = 0, foreign = 0;
};

inline Tally readBackOwnValuesFromTwoThreads(ZDS4_HANDLE h, uint32_t rounds) {
    Tally tally[2];
    std::vector<std::thread> threads;
    for (uint32_t head = 0; head < 2; ++head)
        threads.emplace_back([&, head] {
            for (uint32_t i = 0; i < rounds; ++i) {
                uint32_t value = (2 * i + head) % 65536; // even for head A, odd for head B
                if (ZDS4_HeadAlarmDelayTimes(h, head, 1, &value, true) != 0) {
                    ++tally[head].failed;
                    continue;
                }
                uint32_t back = 0;
                if (ZDS4_HeadAlarmDelayTimes(h, head, 0, &back, true) != 0)
                    ++tally[head].failed;
                else if (back != value)
                    ++tally[head].foreign;
            }
        });
    for (std::thread &t : threads)
        t.join();
    return {tally[0].failed + tally[1].failed, tally[0].foreign + tally[1].foreign};
}

} // namespace zds4::e2e
