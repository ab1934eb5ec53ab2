// The handle table under calls that overlap a close.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "link/driver.h"
#include "link/transport.h"

namespace zds4::driver {
namespace {

// Answers every read with one byte; counts what it served.
class EndlessDevice : public Device {
public:
    FT_STATUS setTimeouts(uint32_t, uint32_t) override { return FT_OK; }
    FT_STATUS setBaudRate(uint32_t) override { return FT_OK; }
    FT_STATUS setDataCharacteristics(uint8_t, uint8_t, uint8_t) override { return FT_OK; }
    FT_STATUS purge(uint32_t) override { return FT_OK; }
    FT_STATUS write(const uint8_t *, uint32_t size, uint32_t *written) override {
        *written = size;
        return FT_OK;
    }
    FT_STATUS read(uint8_t *data, uint32_t, uint32_t *got) override {
        EXPECT_FALSE(closed.load()) << "a read reached a closed device";
        *data = 'x';
        *got = 1;
        reads.fetch_add(1);
        return FT_OK;
    }
    FT_STATUS getStatus(uint32_t *rx, uint32_t *tx, uint32_t *ev) override {
        *rx = *tx = *ev = 0;
        return FT_OK;
    }
    FT_STATUS close() override {
        closed.store(true);
        return FT_OK;
    }
    std::atomic<bool> closed{false};
    std::atomic<uint64_t> reads{0};
};

TEST(HandleTable, CloseWaitsForCallsInFlightAndRefusesLaterOnes) {
    auto device = std::make_shared<EndlessDevice>();
    const FT_HANDLE handle = attachDevice(device);
    ASSERT_NE(handle, nullptr);
    std::atomic<int> refused{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            for (;;) {
                uint8_t byte;
                uint32_t got = 0;
                if (FT_Read(handle, &byte, 1, &got) == FT_INVALID_HANDLE) {
                    refused.fetch_add(1);
                    return;
                }
            }
        });
    while (device->reads.load() < 1000)
        std::this_thread::yield();
    EXPECT_EQ(FT_Close(handle), FT_OK);
    for (std::thread &t : readers)
        t.join();
    EXPECT_EQ(refused.load(), 4);
    EXPECT_TRUE(device->closed.load());
    EXPECT_EQ(FT_Close(handle), FT_INVALID_HANDLE);
}

TEST(HandleTable, AClosedHandleIsRefusedAndNumbersFitThirtyOneBits) {
    const FT_HANDLE a = attachDevice(std::make_shared<EndlessDevice>());
    ASSERT_EQ(FT_Close(a), FT_OK);
    const FT_HANDLE b = attachDevice(std::make_shared<EndlessDevice>());
    EXPECT_NE(b, a) << "the slot comes back under a new generation";
    EXPECT_LT(reinterpret_cast<uintptr_t>(b), uintptr_t{1} << 31) << "callers keep handles as 32-bit numbers";
    uint32_t got = 0;
    uint8_t byte;
    EXPECT_EQ(FT_Read(a, &byte, 1, &got), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Read(b, &byte, 1, &got), FT_OK);
    for (uintptr_t bogus : {uintptr_t{0}, uintptr_t{1}, uintptr_t{1} << 31, ~uintptr_t{0}})
        EXPECT_EQ(FT_Purge(reinterpret_cast<FT_HANDLE>(bogus), 3), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Close(b), FT_OK);
}

// The table once handed out each number only once and ran dry after about a
// million opens in a process.
TEST(HandleTable, OpensAndClosesWithoutRunningOut) {
    const FT_HANDLE first = attachDevice(std::make_shared<EndlessDevice>());
    ASSERT_EQ(FT_Close(first), FT_OK);
    const auto device = std::make_shared<EndlessDevice>();
    for (uint32_t i = 0; i < 1100000; ++i) {
        const FT_HANDLE h = attachDevice(device);
        ASSERT_NE(h, nullptr) << "open number " << i;
        ASSERT_EQ(FT_Close(h), FT_OK);
    }
    uint8_t byte;
    uint32_t got = 0;
    EXPECT_EQ(FT_Read(first, &byte, 1, &got), FT_INVALID_HANDLE) << "a handle of long ago is still refused";
}

// A device that counts whether it is open, as a simulated controller does.
class MarkedDevice : public EndlessDevice {
public:
    explicit MarkedDevice(std::atomic<int> &open) : open_(open) { ++open_; }
    FT_STATUS close() override {
        --open_;
        return EndlessDevice::close();
    }

private:
    std::atomic<int> &open_;
};

TEST(HandleTable, AnOpenTheTableRefusesLeavesNothingOpen) {
    std::vector<FT_HANDLE> taken;
    for (FT_HANDLE h; (h = attachDevice(std::make_shared<EndlessDevice>())) != nullptr;)
        taken.push_back(h);
    ASSERT_GE(taken.size(), 1000u) << "room for a thousand open devices";
    std::atomic<int> open{0};
    setDeviceListOverride([&] {
        DeviceEntry entry{"M1", [&](std::unique_ptr<Device> &out) -> FT_STATUS {
                              out = std::make_unique<MarkedDevice>(open);
                              return FT_OK;
                          }};
        return std::vector<DeviceEntry>{entry};
    });
    FT_HANDLE h = nullptr;
    EXPECT_EQ(FT_Open(0, &h), FT_INSUFFICIENT_RESOURCES);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(open.load(), 0) << "the device was closed again";
    for (FT_HANDLE t : taken)
        ASSERT_EQ(FT_Close(t), FT_OK);
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    EXPECT_EQ(open.load(), 1);
    EXPECT_EQ(FT_Close(h), FT_OK);
    EXPECT_EQ(open.load(), 0);
    setDeviceListOverride({});
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A read that ends only after a while, and that a close cannot cut short.
class SlowReadDevice : public EndlessDevice {
public:
    FT_STATUS read(uint8_t *, uint32_t, uint32_t *) override {
        inRead.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return FT_OK;
    }
    std::atomic<bool> inRead{false};
};

TEST(HandleTable, CloseWaitsForACallWithoutSpinning) {
    auto device = std::make_shared<SlowReadDevice>();
    const FT_HANDLE h = attachDevice(device);
    std::thread reader([&] {
        uint8_t byte;
        uint32_t got = 0;
        FT_Read(h, &byte, 1, &got);
    });
    while (!device->inRead.load())
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    EXPECT_EQ(FT_Close(h), FT_OK);
    const double cpu = threadCpuMs() - cpuStart;
    const auto waited = std::chrono::steady_clock::now() - start;
    reader.join();
    EXPECT_GE(waited, std::chrono::milliseconds(200)) << "the call in the device was waited for";
    EXPECT_LT(cpu, 50.0) << "but not with the processor";
}

} // namespace
} // namespace zds4::driver
