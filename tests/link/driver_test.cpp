// The handle table under calls that overlap a close.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

TEST(HandleTable, NumbersAreSmallAndNeverReused) {
    const FT_HANDLE a = attachDevice(std::make_shared<EndlessDevice>());
    ASSERT_EQ(FT_Close(a), FT_OK);
    const FT_HANDLE b = attachDevice(std::make_shared<EndlessDevice>());
    EXPECT_GT(reinterpret_cast<uintptr_t>(b), reinterpret_cast<uintptr_t>(a));
    EXPECT_LT(reinterpret_cast<uintptr_t>(b), 1u << 20);
    uint32_t got = 0;
    uint8_t byte;
    EXPECT_EQ(FT_Read(a, &byte, 1, &got), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Read(b, &byte, 1, &got), FT_OK);
    for (uintptr_t bogus : {uintptr_t{0}, uintptr_t{1} << 40, ~uintptr_t{0}})
        EXPECT_EQ(FT_Purge(reinterpret_cast<FT_HANDLE>(bogus), 3), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Close(b), FT_OK);
}

} // namespace
} // namespace zds4::driver
