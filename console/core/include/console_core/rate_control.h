#pragma once
// How often the Live window reads: reads fall on a grid of the chosen period
// from the first one, so that a read that takes a while does not slow the
// rate; a reader that falls more than one period behind (a slow link, a
// busy handle) starts a new grid rather than firing a burst to catch up.
// The clock is handed in, so that tests drive it.

#include "console_core/sample_ring.h"

#include <chrono>
#include <span>

// The rates the operator picks from, in reads per second; 0 is as fast as
// the link allows.
inline constexpr unsigned kLiveRates[] = {10, 50, 100, 0};
inline constexpr unsigned kDefaultLiveRate = 10;

class RatePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit RatePacer(unsigned perSecond = kDefaultLiveRate) { SetRate(perSecond); }

    void SetRate(unsigned perSecond);
    unsigned Rate() const { return m_rate; }
    // The first read is due at once.
    void Start(Clock::time_point now) { m_due = now; }
    // When the next read is due.
    Clock::time_point Due() const { return m_due; }
    // A read has just ended at now: moves on to the next one.
    void Done(Clock::time_point now);

private:
    unsigned m_rate = 0;
    Clock::duration m_period{0};
    Clock::time_point m_due{};
};

// Reads per second over the samples of the last `span` seconds, from the
// times of the first and last of them; 0 with fewer than two.
double AchievedRate(const SampleRing& ring, double span = 1.0);
