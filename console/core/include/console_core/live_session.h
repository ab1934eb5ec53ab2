#pragma once
// LiveSession: what a Live window holds and shows, without a toolkit: the
// samples of the last seconds, the statistics over them and since start, the
// decision limits, and every text the window shows (statistics, lamps, the
// status line, the CSV file). The face feeds it what the poller read and
// draws what it says.

#include "console_core/live_poller.h"
#include "console_core/live_statistics.h"
#include "console_core/plot_decimation.h"
#include "console_core/sample_ring.h"

#include <array>
#include <span>
#include <string>

// The chart's spans the operator picks from, in seconds.
inline constexpr unsigned kLiveSpans[] = {5, 10, 30, 60};
inline constexpr unsigned kDefaultLiveSpan = 10;
// The most samples a window keeps: 60 s at 2000 reads a second, some 6 MB.
inline constexpr size_t kLiveRingCapacity = 120000;

// A statistic's row: its label, which is also the start of its accessible name.
enum class LiveStatistic { Count, Mean, StdDev, Min, Max, Range, Cp, Cpk, High, Go, Low };
inline constexpr size_t kLiveStatisticCount = 11;
const char* LiveStatisticLabel(LiveStatistic statistic);
// The statistic's value as the window shows it: "-" when it cannot be had.
std::string LiveStatisticText(const OutputStatistics& statistics, LiveStatistic statistic);

// A lamp of an output: its name and colours as 0xRRGGBB.
enum class LiveLamp { High, Go, Low, Alarm, Strobe };
inline constexpr size_t kLiveLampCount = 5;
struct LampLook {
    const char* name;
    unsigned onColour;
};
LampLook LiveLampLook(LiveLamp lamp);
inline constexpr unsigned kLampOffColour = 0xc8c8c8;
bool LampLit(const LiveOutput& output, LiveLamp lamp);
// "HIGH", "GO", "LOW" or "" (none lit, or a failed read).
const char* Judgement(const LiveOutput& output);

class LiveSession {
public:
    explicit LiveSession(size_t capacity = kLiveRingCapacity);

    // Takes new samples in; the ring lets go of those older than the span.
    void Absorb(std::span<const LiveSample> samples);
    void SetLimits(const LimitsReading& reading);
    // Forgets every sample and the statistics since start; the limits stay.
    void Reset();
    void SetSpan(unsigned seconds) { m_span = seconds; }
    unsigned Span() const { return m_span; }

    const SampleRing& Ring() const { return m_ring; }
    DecisionLimits Limits(int out) const { return m_limits.limits[out]; }
    uint32_t LimitsResult() const { return m_limits.result; }
    bool HasSample() const { return !m_ring.empty(); }
    const LiveSample& Latest() const { return m_ring.back(); }
    // Over the chart's span / since start (or the last reset).
    OutputStatistics WindowStats(int out) const;
    OutputStatistics TotalStats(int out) const { return m_total[out].Result(Limits(out)); }
    double Rate() const { return AchievedRate(m_ring); }
    // The time axis of the strip chart: the span ending at the latest sample.
    double ChartEnd() const { return m_ring.empty() ? m_span : std::max<double>(m_ring.back().time, m_span); }

    // What the strip chart draws of an output between two times, columns wide:
    // failed reads, texts that are no number and alarms are gaps.
    PlotRuns ChartRuns(int out, double from, double to, int columns) const;
    // The sample nearest to time; null when none is held.
    const LiveSample* NearestSample(double time) const;

    // "OUT1 +012.345678" style texts of the latest read; "-" before any.
    std::string ValueText(int out) const;
    // The status line: the achieved rate, or why the last read failed.
    std::string StatusText(bool paused) const;
    // RFC 4180, CR LF: a header, then a record per sample held.
    std::string Csv() const;

private:
    SampleRing m_ring;
    std::array<RunningStatistics, kLiveOutputs> m_total;
    LimitsReading m_limits;
    unsigned m_span = kDefaultLiveSpan;
    size_t m_failures = 0;  // reads that failed since start
};
