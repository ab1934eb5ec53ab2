// How many bytes one point, one value text or one record takes in the
// caller's buffer of each read; front ends size their buffers and step
// through the data with these. The library's own tables hold the same
// numbers (the facts target checks it when it is built).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zds4::facts {

// The three buffered-data reads, in the order of their rows in the library.
enum class PointForm { Normal, Rapid, Binary };

// A measurement text: sign, three digits, ".", six digits ("+123.456789").
inline constexpr std::size_t kMeasurementTextBytes = 11;
// ZDS4_GetBufferDataNormal: one measurement text per point.
inline constexpr std::size_t kNormalPointBytes = kMeasurementTextBytes;
// ZDS4_GetBufferDataRapid: a sign, four digits, ".", six digits ("+0123.456789").
inline constexpr std::size_t kRapidPointBytes = 12;
// ZDS4_GetBufferBinaryData: a signed 32-bit count of millionths, most significant byte first.
inline constexpr std::size_t kBinaryPointBytes = 4;
// The limit-data transfer: one measurement text per point, both ways.
inline constexpr std::size_t kLimitPointBytes = kMeasurementTextBytes;

constexpr std::size_t pointBytes(PointForm form) {
    switch (form) {
    case PointForm::Normal: return kNormalPointBytes;
    case PointForm::Rapid: return kRapidPointBytes;
    case PointForm::Binary: return kBinaryPointBytes;
    }
    return 0;
}

// Points a buffered-data read may name: 1 to 99999.
inline constexpr uint32_t kLowestBufferPoint = 1;
inline constexpr uint32_t kHighestBufferPoint = 99999;

// The dual-output records: ZDS4_Get2OutMeasureValue fills 22 bytes (two
// measurement texts), ZDS4_GetOutAll 34 (each output's text and six judgement
// characters).
inline constexpr std::size_t kTwoOutMeasureRecordBytes = 22;
inline constexpr std::size_t kOutAllRecordBytes = 34;

} // namespace zds4::facts
