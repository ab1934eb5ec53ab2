#pragma once
// One read of both outputs as the Live window keeps it, taken from the
// 34-character record that ZDS4_GetOutAll fills.

#include <array>
#include <cmath>
#include <cstdint>

struct LiveOutput {
    double value = NAN;  // NaN when the read failed or the text is no number
    bool strobe = false;
    bool high = false;
    bool go = false;
    bool low = false;
    bool alarm = false;

    // A value that counts as a measurement: under alarm the controller holds
    // or clamps its output, which says nothing about the workpiece.
    bool Measured() const { return !alarm && !std::isnan(value); }
};

struct LiveSample {
    double time = 0;      // seconds since the window started polling
    uint32_t result = 0;  // of the read; 0 when it succeeded
    int32_t controllerCode = 0;  // of a failed read's error reply
    std::array<LiveOutput, 2> out;
};

inline constexpr int kLiveOutputs = 2;
inline constexpr size_t kOutAllRecordLength = 34;

// The sample of a ZDS4_GetOutAll record; a failed read (result not 0) gives
// no values and no states, whatever the record holds.
LiveSample SampleFromRecord(double time, uint32_t result, const char* record);

// A measurement text of the fixed-point shape ("+012.345678"), read with "."
// whatever the locale; NaN for anything else.
double ParseMeasureText(const char* text, size_t length);
