/*
 * Parses the fixed-width record of one read into a sample. Each output has a block of 17
 * characters: 11 of value text, then flags that are set when they hold '1'. A failed read keeps
 * its time and result code, and its record is not looked at.
 */
#include "console_core/live_sample.h"

namespace {

constexpr size_t kBlock = 17;
constexpr size_t kMeasureText = 11;

LiveOutput OutputFromBlock(const char* block) {
    LiveOutput out;
    out.value = ParseMeasureText(block, kMeasureText);
    out.strobe = block[11] == '1';
    out.high = block[12] == '1';
    out.go = block[13] == '1';
    out.low = block[14] == '1';
    out.alarm = block[16] == '1';
    return out;
}

}  // namespace

// Anything but a sign, digits and one point gives NaN, as does a sixteenth digit. Up to 15 digits
// a double holds the whole number exactly, so only the final division rounds.
double ParseMeasureText(const char* text, size_t length) {
    size_t at = 0;
    double sign = 1;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        sign = text[at] == '-' ? -1 : 1;
        ++at;
    }
    // Whole millionths, so that "+000.100000" reads as exactly the nearest double to 0.1.
    int64_t digits = 0;
    int decimals = -1;
    int count = 0;
    for (; at < length; ++at) {
        const char c = text[at];
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && count < 15) {
            digits = digits * 10 + (c - '0');
            ++count;
            // Counts only after the point, as decimals is -1 until then.
            decimals += decimals >= 0;
        } else {
            return NAN;
        }
    }
    if (count == 0) {
        return NAN;
    }
    double scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    return sign * static_cast<double>(digits) / scale;
}

LiveSample SampleFromRecord(double time, uint32_t result, const char* record) {
    LiveSample sample;
    sample.time = time;
    sample.result = result;
    if (result == 0) {
        for (int i = 0; i < kLiveOutputs; ++i) {
            sample.out[i] = OutputFromBlock(record + i * kBlock);
        }
    }
    return sample;
}
