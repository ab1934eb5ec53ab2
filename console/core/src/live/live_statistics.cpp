/*
 * Computes count, mean, spread, extremes and capability for one output, either over the part of a
 * ring from a given time on or as a running total that stores no samples. Both ways end in
 * Conclude and so treat few or equal values alike. Judgement flags are counted for each successful
 * read, whether or not its value counts as measured.
 */
#include "console_core/live_statistics.h"

#include <algorithm>

namespace {

// Limits that are NaN, equal or reversed give no capability.
bool Usable(DecisionLimits limits) {
    return std::isfinite(limits.upper) && std::isfinite(limits.lower) && limits.upper > limits.lower;
}

void CountJudgements(const LiveSample& sample, int out, size_t& high, size_t& go, size_t& low) {
    if (sample.result != 0) {
        return;
    }
    const LiveOutput& o = sample.out[out];
    high += o.high;
    go += o.go;
    low += o.low;
}

// Fills what follows from count, mean, spread and extremes.
void Conclude(OutputStatistics& s, double squares, DecisionLimits limits) {
    if (s.count == 0) {
        return;
    }
    s.range = s.max - s.min;
    // All equal: no spread, exactly, whatever rounding the mean took.
    s.stddev = s.count < 2 ? NAN : s.range == 0 ? 0.0 : std::sqrt(squares / static_cast<double>(s.count - 1));
    s.cp = ProcessCapability(s.stddev, limits);
    s.cpk = ProcessCapabilityK(s.mean, s.stddev, limits);
}

}  // namespace

double ProcessCapability(double stddev, DecisionLimits limits) {
    // Written as a negation so that a NaN deviation is caught too.
    if (!Usable(limits) || !(stddev > 0)) {
        return NAN;
    }
    return (limits.upper - limits.lower) / (6 * stddev);
}

double ProcessCapabilityK(double mean, double stddev, DecisionLimits limits) {
    if (!Usable(limits) || !(stddev > 0) || !std::isfinite(mean)) {
        return NAN;
    }
    // The nearer limit decides: with limits 10 and 4, mean 8 and deviation 0.5 this is 2 / 1.5,
    // about 1.33. A mean outside the limits gives a negative result.
    return std::min(limits.upper - mean, mean - limits.lower) / (3 * stddev);
}

OutputStatistics WindowStatistics(const SampleRing& ring, int out, DecisionLimits limits, double from) {
    OutputStatistics s;
    double sum = 0;
    s.min = INFINITY;
    s.max = -INFINITY;
    const size_t first = ring.LowerBound(from);
    for (size_t i = first; i < ring.size(); ++i) {
        const LiveSample& sample = ring[i];
        CountJudgements(sample, out, s.high, s.go, s.low);
        if (const LiveOutput& o = sample.out[out]; o.Measured()) {
            ++s.count;
            sum += o.value;
            s.min = std::min(s.min, o.value);
            s.max = std::max(s.max, o.value);
        }
    }
    if (s.count == 0) {
        // The infinities only serve as start values for the comparisons and must not reach the
        // caller.
        s.min = s.max = NAN;
        return s;
    }
    s.mean = sum / static_cast<double>(s.count);
    double squares = 0;
    for (size_t i = first; i < ring.size(); ++i) {
        if (const LiveOutput& o = ring[i].out[out]; o.Measured()) {
            squares += (o.value - s.mean) * (o.value - s.mean);
        }
    }
    Conclude(s, squares, limits);
    return s;
}

void RunningStatistics::Add(const LiveSample& sample, int out) {
    CountJudgements(sample, out, m_high, m_go, m_low);
    const LiveOutput& o = sample.out[out];
    if (!o.Measured()) {
        return;
    }
    ++m_count;
    // Welford's method: delta uses the mean from before this value and the squares use both delta
    // and the new mean, so the order of these lines matters. After 2, adding 4 moves the mean to 3
    // and adds 2 * 1 = 2, the same as summing the squared distances from 3.
    const double delta = o.value - m_mean;
    m_mean += delta / static_cast<double>(m_count);
    m_squares += delta * (o.value - m_mean);
    m_min = std::min(m_min, o.value);
    m_max = std::max(m_max, o.value);
}

OutputStatistics RunningStatistics::Result(DecisionLimits limits) const {
    OutputStatistics s;
    s.count = m_count;
    s.high = m_high;
    s.go = m_go;
    s.low = m_low;
    if (m_count > 0) {
        s.mean = m_mean;
        s.min = m_min;
        s.max = m_max;
    }
    Conclude(s, m_squares, limits);
    return s;
}
