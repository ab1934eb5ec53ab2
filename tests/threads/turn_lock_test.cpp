// The per-device lock gives turns in the order they were asked for, so a call
// on a shared handle waits only for the exchanges queued before it.
#include "link/turn_lock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zds4::driver {
namespace {

TEST(TurnLock, GivesTurnsInArrivalOrderEvenToAHolderThatAsksAgainAtOnce) {
    constexpr int kWaiters = 6;
    TurnLock lock;
    std::vector<int> order; // written only by the holder of the lock
    lock.lock();
    std::vector<std::thread> threads;
    for (int i = 0; i < kWaiters; ++i) {
        threads.emplace_back([&, i] {
            lock.lock();
            order.push_back(i);
            lock.unlock();
        });
        // The next one asks only once this one is queued.
        while (lock.sleepers() != static_cast<uint32_t>(i + 1))
            std::this_thread::yield();
    }
    // A plain mutex would most often let the thread that leaves take it
    // straight back, and wake its waiters in no particular order.
    lock.unlock();
    lock.lock();
    order.push_back(-1);
    lock.unlock();
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, -1}));
}

TEST(TurnLock, ManyThreadsManyTurnsNoneLost) {
    constexpr int kThreads = 8, kTurns = 2000;
    TurnLock lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < kTurns; ++k) {
                lock.lock();
                ++counter;
                lock.unlock();
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(counter, long{kThreads} * kTurns);
}

} // namespace
} // namespace zds4::driver
