// The buffering procedure's set-up: which functions it writes, with which
// value, in which order. Every front end that runs a buffering cycle (the
// console's procedure page, `zds4 buffer run`, the Python package's
// run_buffering) writes these rows; a front end may let its user change a
// value, never the order.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zds4::facts {

// The index argument a procedure call passes besides the handle.
enum class ProcedureIndex {
    None,   // (handle, io, value*, bcc)
    Output, // (handle, out, io, value*, bcc): the procedure's output, OUT1
};

// One write of the procedure: the exported function (I/O selector write,
// BCC off) and the value it writes. Values are signed: BufferTriggerDelay
// takes a 32-bit signed integer, the others an unsigned one.
struct ProcedureWrite {
    const char *function; // exported name, "ZDS4_..."
    ProcedureIndex index;
    int32_t value;
};

// The procedure's writes in order; the first that does not return 0 ends it.
// The last row starts buffering.
inline constexpr std::array<ProcedureWrite, 10> kBufferingProcedureWrites{{
    {"ZDS4_BufferingMode", ProcedureIndex::None, 0},
    {"ZDS4_BufferingType", ProcedureIndex::None, 1},
    {"ZDS4_BufferingRate", ProcedureIndex::None, 0},
    {"ZDS4_BufferStoreNum", ProcedureIndex::None, 10000},
    {"ZDS4_BufferSampleTriggerStoreNum", ProcedureIndex::None, 1},
    {"ZDS4_BufferSelfStop", ProcedureIndex::None, 0},
    {"ZDS4_BufferEventCondition", ProcedureIndex::Output, 0},
    {"ZDS4_BufferTriggerDelay", ProcedureIndex::None, 0},
    {"ZDS4_BufferTriggerPoint", ProcedureIndex::None, 1},
    {"ZDS4_ExecBuffering", ProcedureIndex::None, 1},
}};

// The settings alone, without the start: a front end that guards the running
// buffering (to stop it on every way out) starts it itself.
inline constexpr std::span<const ProcedureWrite> kBufferingSettings{kBufferingProcedureWrites.data(),
                                                                    kBufferingProcedureWrites.size() - 1};
// ZDS4_ExecBuffering: 1 starts buffering, 0 stops it.
inline constexpr const ProcedureWrite &kStartBuffering = kBufferingProcedureWrites.back();
inline constexpr uint32_t kStopBufferingValue = 0;

// The output the procedure buffers, polls and uploads: output index 0, OUT1.
inline constexpr uint32_t kProcedureOutput = 0;
// ZDS4_GetBufferState's value once the configured points are stored.
inline constexpr uint32_t kBufferFullState = 3;
// The console procedure's wait before each read of the buffer state.
inline constexpr uint32_t kProcedurePollMilliseconds = 1000;
// The first point the procedure uploads (to ZDS4_GetBufferFinalDataPoint's value),
// in rapid form with difference selection 0 (absolute values).
inline constexpr uint32_t kProcedureFirstPoint = 1;
inline constexpr int32_t kProcedureDifferenceSelection = 0;

} // namespace zds4::facts
