#pragma once
// Statistics of one output's measurements: over the samples a Live window
// holds (two passes over them) and since start (running sums, Welford's
// update, so that hours of samples neither grow memory nor lose precision).
// Process capability against the controller's decision limits:
//   Cp  = (upper - lower) / 6 sigma
//   Cpk = min(upper - mean, mean - lower) / 3 sigma
// with sigma the sample standard deviation (n - 1). A value that cannot be
// had (fewer than two measurements, no spread, limits unknown or crossed) is NaN.

#include "console_core/live_sample.h"
#include "console_core/sample_ring.h"

#include <cmath>
#include <cstddef>

// OutDecisionMax and OutDecisionMin of an output; NaN while not read.
struct DecisionLimits {
    double upper = NAN;
    double lower = NAN;
};

struct OutputStatistics {
    size_t count = 0;  // measurements (see LiveOutput::Measured)
    double mean = NAN;
    double stddev = NAN;
    double min = NAN;
    double max = NAN;
    double range = NAN;
    double cp = NAN;
    double cpk = NAN;
    // Judgements of the successful reads, alarm or not.
    size_t high = 0;
    size_t go = 0;
    size_t low = 0;
};

double ProcessCapability(double stddev, DecisionLimits limits);
double ProcessCapabilityK(double mean, double stddev, DecisionLimits limits);

// Over the ring's samples at or after time `from`.
OutputStatistics WindowStatistics(const SampleRing& ring, int out, DecisionLimits limits, double from = -INFINITY);

class RunningStatistics {
public:
    void Add(const LiveSample& sample, int out);
    void Reset() { *this = RunningStatistics(); }
    OutputStatistics Result(DecisionLimits limits) const;

private:
    size_t m_count = 0;
    double m_mean = 0;
    double m_squares = 0;  // sum of squared deviations from the mean
    double m_min = INFINITY;
    double m_max = -INFINITY;
    size_t m_high = 0, m_go = 0, m_low = 0;
};
