// A lock that gives turns in the order they were asked for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zds4::driver {

// Each caller draws a ticket and waits until it is served, so a call waits at
// most for the calls that came before it, never for ones that came after (a
// plain mutex lets a thread that just left take it again at once, and a
// waiter can lose every round). Uncontended it costs one atomic increment to
// draw and a store to hand on. A waiter first looks for its turn for a short
// while, since a short exchange (the in-process simulator's take about a
// microsecond) hands on sooner than a sleeper is woken; then it sleeps on one
// of a few wake-up channels chosen by its ticket, so that handing on wakes the
// next in line and, as a rule, no one else.
class TurnLock {
public:
    void lock() {
        const uint32_t ticket = next_.fetch_add(1);
        for (int look = 0; look < kLooksBeforeSleep; ++look) {
            if (serving_.load() == ticket)
                return;
            if (look >= kLooksBeforeYield)
                std::this_thread::yield();
        }
        std::unique_lock guard(mutex_);
        sleepers_.fetch_add(1);
        channels_[ticket % kChannels].wait(guard, [&] { return serving_.load() == ticket; });
        sleepers_.fetch_sub(1);
    }

    void unlock() {
        // Only the holder moves serving_ on. Either a waiter that is about to
        // sleep sees the new value, or this sees the sleeper and wakes it
        // under the mutex, which it cannot take while the waiter is between
        // its look and its sleep.
        const uint32_t next = serving_.load(std::memory_order_relaxed) + 1;
        serving_.store(next);
        if (sleepers_.load() != 0) {
            { std::lock_guard guard(mutex_); }
            channels_[next % kChannels].notify_all();
        }
    }

    // Callers asleep waiting for their turn (for tests).
    uint32_t sleepers() const { return sleepers_.load(); }

private:
    static constexpr int kLooksBeforeYield = 200;
    static constexpr int kLooksBeforeSleep = 250;
    static constexpr uint32_t kChannels = 4;
    std::atomic<uint32_t> next_{0};    // the next ticket to draw
    std::atomic<uint32_t> serving_{0}; // the ticket whose turn it is
    std::atomic<uint32_t> sleepers_{0};
    std::mutex mutex_;
    std::condition_variable channels_[kChannels];
};

} // namespace zds4::driver
