/*
 * Keeps the recent samples of a live view and builds from them the texts, statistics, chart runs
 * and CSV to show. Absorb puts each sample into the ring, which is cut to the latest span of time,
 * and into the running totals, which go on until Reset. The limits come in separately through
 * SetLimits and outlive a Reset.
 */
#include "console_core/live_session.h"

#include "console_core/points_csv.h"
#include "zds4_facts/failure_text.h"

#include <charconv>

namespace {

// Indexed by the value of LiveStatistic, so the order must follow that enum.
constexpr const char* kStatisticLabels[kLiveStatisticCount] = {
    "Count", "Mean", "Standard deviation", "Minimum", "Maximum", "Range", "Cp", "Cpk", "HIGH", "GO", "LOW"};

// Indexed by the value of LiveLamp, so the order must follow that enum.
constexpr LampLook kLamps[kLiveLampCount] = {
    {"HIGH", 0xe03030}, {"GO", 0x30b040}, {"LOW", 0xf0a020}, {"Alarm", 0xc00000}, {"Strobe", 0x3070e0}};

std::string Count(size_t n) { return std::to_string(n); }

// Exactly `decimals` decimals, "." whatever the locale.
std::string Fixed(double value, int decimals) {
    // Room for the largest double: a sign, 309 digits, a point and six decimals make 317
    // characters.
    char text[400];
    // The comparison also holds for negative zero, which would otherwise be written as
    // "-0.000000".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value,
                                            std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// Six decimals as the controller gives them; "-" for what cannot be had.
std::string Real(double value, int decimals = 6) {
    return std::isfinite(value) ? Fixed(value, decimals) : std::string("-");
}

}  // namespace

const char* LiveStatisticLabel(LiveStatistic statistic) { return kStatisticLabels[static_cast<size_t>(statistic)]; }

std::string LiveStatisticText(const OutputStatistics& s, LiveStatistic statistic) {
    switch (statistic) {
    case LiveStatistic::Count: return Count(s.count);
    case LiveStatistic::Mean: return Real(s.mean);
    case LiveStatistic::StdDev: return Real(s.stddev);
    case LiveStatistic::Min: return Real(s.min);
    case LiveStatistic::Max: return Real(s.max);
    case LiveStatistic::Range: return Real(s.range);
    case LiveStatistic::Cp: return Real(s.cp, 3);
    case LiveStatistic::Cpk: return Real(s.cpk, 3);
    case LiveStatistic::High: return Count(s.high);
    case LiveStatistic::Go: return Count(s.go);
    case LiveStatistic::Low: return Count(s.low);
    }
    return {};
}

LampLook LiveLampLook(LiveLamp lamp) { return kLamps[static_cast<size_t>(lamp)]; }

bool LampLit(const LiveOutput& o, LiveLamp lamp) {
    switch (lamp) {
    case LiveLamp::High: return o.high;
    case LiveLamp::Go: return o.go;
    case LiveLamp::Low: return o.low;
    case LiveLamp::Alarm: return o.alarm;
    case LiveLamp::Strobe: return o.strobe;
    }
    return false;
}

// If several flags are set, the first of HIGH, GO and LOW wins; with none the text is empty.
const char* Judgement(const LiveOutput& o) { return o.high ? "HIGH" : o.go ? "GO" : o.low ? "LOW" : ""; }

LiveSession::LiveSession(size_t capacity) : m_ring(capacity) {}

void LiveSession::Absorb(std::span<const LiveSample> samples) {
    for (const LiveSample& sample : samples) {
        m_ring.push_back(sample);
        for (int out = 0; out < kLiveOutputs; ++out) {
            m_total[out].Add(sample, out);
        }
        m_failures += sample.result != 0;
    }
    // The span is measured back from the newest sample, so old samples go only when new ones
    // arrive. The test is needed because an empty batch can come before the first read.
    if (!m_ring.empty()) {
        m_ring.DropBefore(m_ring.back().time - m_span);
    }
}

void LiveSession::SetLimits(const LimitsReading& reading) { m_limits = reading; }

void LiveSession::Reset() {
    m_ring.clear();
    for (RunningStatistics& total : m_total) {
        total.Reset();
    }
    m_failures = 0;
}

OutputStatistics LiveSession::WindowStats(int out) const { return WindowStatistics(m_ring, out, Limits(out)); }

PlotRuns LiveSession::ChartRuns(int out, double from, double to, int columns) const {
    return DecimateRuns(
        m_ring.size(),
        [this, out](size_t i) {
            const LiveSample& sample = m_ring[i];
            // A sample without a measurement keeps its place in time but carries NaN as its value.
            return PlotPoint{sample.time, sample.out[out].Measured() ? sample.out[out].value : NAN};
        },
        from, to, columns);
}

// The nearest sample is either the first one at or after the time or the one before it, and a tie
// goes to the later. With samples at 1.0 and 2.0, 1.4 picks the first and 1.5 the second. The
// pointer leads into the ring, so it must not be kept across a later Absorb or Reset.
const LiveSample* LiveSession::NearestSample(double time) const {
    // NaN compares false with every time, so without this test the search would end at the first
    // sample.
    if (m_ring.empty() || std::isnan(time)) {
        return nullptr;
    }
    const size_t next = m_ring.LowerBound(time);
    if (next == m_ring.size()) {
        return &m_ring.back();
    }
    if (next > 0 && time - m_ring[next - 1].time < m_ring[next].time - time) {
        return &m_ring[next - 1];
    }
    return &m_ring[next];
}

std::string LiveSession::ValueText(int out) const {
    // After a failed read the last good value is not shown again.
    if (m_ring.empty() || m_ring.back().result != 0) {
        return "-";
    }
    return Real(m_ring.back().out[out].value);
}

// Paused comes before all else, then the wait for a first sample, then a failure of the latest
// read; only after a good read does the rate appear. The failure count covers all reads since the
// last Reset, including those that have left the ring.
std::string LiveSession::StatusText(bool paused) const {
    if (paused) {
        return "Paused";
    }
    if (m_ring.empty()) {
        return "Waiting for the first read";
    }
    const LiveSample& last = m_ring.back();
    if (last.result != 0) {
        return zds4::facts::failureSentence("ZDS4_GetOutAll", last.result, last.controllerCode) +
               "; retrying at the rate";
    }
    std::string status = Fixed(Rate(), 1) + " reads/s";
    if (m_failures > 0) {
        status += ", " + std::to_string(m_failures) + " failed since start";
    }
    return status;
}

std::string LiveSession::Csv() const {
    // The header names two outputs with four columns each, so it must change together with
    // kLiveOutputs and the loop below.
    std::string csv = "time_s,result,out1_value,out1_judgement,out1_alarm,out1_strobe,"
                      "out2_value,out2_judgement,out2_alarm,out2_strobe\r\n";
    csv.reserve(csv.size() + m_ring.size() * 64);
    for (size_t i = 0; i < m_ring.size(); ++i) {
        const LiveSample& sample = m_ring[i];
        csv += Fixed(sample.time, 6);
        csv += ',' + std::to_string(sample.result);
        for (const LiveOutput& o : sample.out) {
            csv += ',' + FormatPointValue(o.value);
            csv += ',';
            csv += Judgement(o);
            csv += o.alarm ? ",1" : ",0";
            csv += o.strobe ? ",1" : ",0";
        }
        csv += "\r\n";
    }
    return csv;
}
