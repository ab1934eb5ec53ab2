// A lock that gives turns in the order they were asked for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zds4::driver {

// Each caller draws a ticket and waits until it is served, so a call waits at
// most for the calls that came before it, never for ones that came after (a
// plain mutex lets a thread that just left take it again at once, and a
// waiter can lose every round). Uncontended it costs one atomic increment to
// draw and a store to hand on; only waiters sleep, and only when one sleeps
// does handing on take the mutex to wake it.
class TurnLock {
public:
    void lock() {
        const uint32_t ticket = next_.fetch_add(1);
        if (serving_.load() == ticket)
            return;
        std::unique_lock guard(mutex_);
        sleepers_.fetch_add(1);
        turn_.wait(guard, [&] { return serving_.load() == ticket; });
        sleepers_.fetch_sub(1);
    }

    void unlock() {
        // Only the holder moves serving_ on. Either a waiter that is about to
        // sleep sees the new value, or this sees the sleeper and wakes it
        // under the mutex, which it cannot take while the waiter is between
        // its look and its sleep.
        serving_.store(serving_.load(std::memory_order_relaxed) + 1);
        if (sleepers_.load() != 0) {
            { std::lock_guard guard(mutex_); }
            // All wake and each looks at its own ticket; the waiters are the
            // threads of one process sharing one device, a handful at most.
            turn_.notify_all();
        }
    }

    // Callers asleep waiting for their turn (for tests).
    uint32_t sleepers() const { return sleepers_.load(); }

private:
    std::atomic<uint32_t> next_{0};    // the next ticket to draw
    std::atomic<uint32_t> serving_{0}; // the ticket whose turn it is
    std::atomic<uint32_t> sleepers_{0};
    std::mutex mutex_;
    std::condition_variable turn_;
};

} // namespace zds4::driver
