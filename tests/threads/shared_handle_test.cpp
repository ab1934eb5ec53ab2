// Eight threads on shared handles: every thread owns one setting, writes it and
// reads it back, so a reply that went to the wrong thread shows as a wrong
// value or a failed call. Run under ThreadSanitizer by ./test as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ZDS4_DLL.h"
#include "environment.h"
#ifdef ZDS4_SIM_PROGRAM
#include "sim_process.h"
#endif

namespace zds4 {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 150;

// The setting thread i owns: three long settings and one real one, each of
// either output, make eight that no other thread touches.
uint32_t writeAndReadBack(ZDS4_HANDLE h, int i, int round, std::string &mismatch) {
    const uint32_t out = static_cast<uint32_t>(i % 2);
    const int kind = (i / 2) % 4;
    if (kind == 3) {
        double value = (i * 100 + round % 100) / 8.0, back = 0;
        if (const uint32_t r = ZDS4_OutOffsetInput(h, out, ZDS4_WRITE, &value, true))
            return r;
        if (const uint32_t r = ZDS4_OutOffsetInput(h, out, ZDS4_READ, &back, true))
            return r;
        if (back != value)
            mismatch = "offset " + std::to_string(back) + " for " + std::to_string(value);
        return 0;
    }
    using LongCall = uint32_t(ZDS4_CALL *)(ZDS4_HANDLE, uint32_t, uint32_t, int32_t *, bool);
    constexpr LongCall kCalls[] = {ZDS4_OutTriggerDelay, ZDS4_OutTriggerSampleTerm, ZDS4_OutCycleTriggerTerm};
    int32_t value = i * 100000 + round, back = -1;
    if (const uint32_t r = kCalls[kind](h, out, ZDS4_WRITE, &value, round % 2 == 0))
        return r;
    if (const uint32_t r = kCalls[kind](h, out, ZDS4_READ, &back, round % 3 == 0))
        return r;
    if (back != value)
        mismatch = "long " + std::to_string(back) + " for " + std::to_string(value);
    return 0;
}

// Runs the eight threads, thread i on handles[i % handles.size()].
void runThreads(const std::vector<ZDS4_HANDLE> &handles) {
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ZDS4_HANDLE h = handles[static_cast<size_t>(i) % handles.size()];
            for (int round = 0; round < kRounds && failures[i].empty(); ++round) {
                std::string mismatch;
                if (const uint32_t r = writeAndReadBack(h, i, round, mismatch))
                    failures[i] = "result " + std::to_string(r) + " in round " + std::to_string(round);
                else if (!mismatch.empty())
                    failures[i] = mismatch + " in round " + std::to_string(round);
            }
        });
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(failures[i], "") << "thread " << i;
}

class SharedHandles : public ::testing::Test {
protected:
    void TearDown() override {
        for (ZDS4_HANDLE h : handles)
            ZDS4_Close(h);
        test::unsetEnv("ZDS4_SIMULATOR");
        test::unsetEnv("ZDS4_PORTS");
    }
    std::vector<ZDS4_HANDLE> handles;
};

TEST_F(SharedHandles, FourThreadsOnEachOfTwoSimulatedDevices) {
    test::setEnv("ZDS4_SIMULATOR", "2");
    test::unsetEnv("ZDS4_PORTS");
    for (const char *serial : {"SIM00001", "SIM00002"}) {
        ZDS4_HANDLE h = nullptr;
        ASSERT_EQ(ZDS4_Open(&h, serial), 0u) << serial;
        handles.push_back(h);
    }
    runThreads(handles);
}

#ifdef ZDS4_SIM_PROGRAM
TEST_F(SharedHandles, EightThreadsOnOneSerialHandle) {
    test::SimProcess sim(ZDS4_SIM_PROGRAM);
    ASSERT_TRUE(sim.running());
    test::setEnv("ZDS4_PORTS", ("PTYSIM=" + sim.path()).c_str());
    test::unsetEnv("ZDS4_SIMULATOR");
    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_Open(&h, "PTYSIM"), 0u);
    handles.push_back(h);
    runThreads(handles);
}
#endif

} // namespace
} // namespace zds4
