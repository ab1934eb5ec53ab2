/*
 * Paces reads on a time grid and measures the rate they reach.
 */
#include "console_core/rate_control.h"

void RatePacer::SetRate(unsigned perSecond) {
    m_rate = perSecond;
    m_period = perSecond == 0 ? Clock::duration(0)
                              : std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / perSecond;
}

void RatePacer::Done(Clock::time_point now) {
    // Steps from the last due time and not from now, so that small delays do not add up.
    m_due += m_period;
    if (m_due + m_period < now) {
        m_due = now;  // far behind (or no period): a new grid from here
    }
}

double AchievedRate(const SampleRing& ring, double span) {
    if (ring.size() < 2) {
        return 0;
    }
    const size_t first = ring.LowerBound(ring.back().time - span);
    const size_t count = ring.size() - first;
    const double elapsed = ring.back().time - ring[first].time;
    // Samples bound intervals, so 11 of them over one second make 10 per second.
    return count < 2 || !(elapsed > 0) ? 0 : static_cast<double>(count - 1) / elapsed;
}
