// Constant tables of the buffered-data reads and the limit-data transfer.
// The library and the simulated controller both read these rows; they are the one source of truth.
#pragma once

#include <array>
#include <cstdint>

namespace zds4::buffer {

// One buffered-data read: its mnemonic and the points a request may name.
struct BufferDataRow {
    const char *mnemonic;
    uint32_t lowestPoint;
    uint32_t highestPoint;
};

// Rows by read: 0 normal, 1 rapid, 2 binary.
inline constexpr std::size_t kNormalRow = 0;
inline constexpr std::size_t kRapidRow = 1;
inline constexpr std::size_t kBinaryRow = 2;

inline constexpr std::array<BufferDataRow, 3> kBufferDataTable{{
    {"RLA", 1, 99999},
    {"RLB", 1, 99999},
    {"RLC", 1, 99999},
}};

// One limit-data set: read and write mnemonics and the points a request may name.
struct LimitDataRow {
    const char *readMnemonic;
    const char *writeMnemonic;
    uint32_t lowestPoint;
    uint32_t highestPoint;
};

// Rows by set: 0 upper limit 1, 1 upper limit 2, 2 lower limit 1, 3 lower limit 2.
inline constexpr std::array<LimitDataRow, 4> kLimitDataTable{{
    {"RHZ", "WHZ", 1, 96000},
    {"RHY", "WHY", 1, 96000},
    {"RLZ", "WLZ", 1, 96000},
    {"RLY", "WLY", 1, 96000},
}};

// Width of one measurement text (buffered normal data) and of one limit text.
inline constexpr std::size_t kMeasurementTextLength = 11;
// Width of one rapid value text in the caller's buffer.
inline constexpr std::size_t kRapidTextLength = 12;
// Width of one binary value.
inline constexpr std::size_t kBinaryValueLength = 4;

}  // namespace zds4::buffer
