// Waits for an event of another thread or process (a message, a counter, a
// state): the wait ends as soon as the event comes, so its bound can be
// generous enough for a machine that is busy with other work, where a short
// fixed wait fails at random.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zds4::test {

inline constexpr std::chrono::milliseconds kEventBound{60000};

// True once event() holds; false when the bound ran out first.
inline bool waitFor(const std::function<bool()> &event, std::chrono::milliseconds bound = kEventBound,
                    std::chrono::milliseconds poll = std::chrono::milliseconds(5)) {
    const auto due = std::chrono::steady_clock::now() + bound;
    while (!event()) {
        if (std::chrono::steady_clock::now() > due)
            return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

} // namespace zds4::test
