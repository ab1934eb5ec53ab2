// The library's own result codes by name, and the failures that pass their
// trace text (with the function-name tag) and return their code in one step.
#pragma once

#include <cstdint>

#include "ZDS4_DLL.h"
#include "protocol/trace_reasons.h"

namespace zds4 {

namespace result {
inline constexpr uint32_t kOk = ZDS4_RESULT_OK;
inline constexpr uint32_t kControllerError = ZDS4_RESULT_CONTROLLER_ERROR;
inline constexpr uint32_t kInvalidParameter = ZDS4_RESULT_INVALID_PARAMETER;
inline constexpr uint32_t kInvalidTransfer = ZDS4_RESULT_INVALID_TRANSFER;
inline constexpr uint32_t kNoMemory = ZDS4_RESULT_NO_MEMORY;
} // namespace result

// Traces taggedText, whose one "%s" takes the function-name tag, and returns result.
uint32_t traced(uint32_t result, const char *taggedText);
// The same for a line with a reason: in the reason's own text, or in taggedText where a
// function has a wording of its own for it.
uint32_t traced(uint32_t result, protocol::TraceReason reason, const char *taggedText = nullptr);

// "<ERROR : Invalid Parameter>" and 5, "<ERROR : Invalid Operation>" and 6,
// "<ERROR : Shortage Memory>" and 9.
uint32_t invalidParameter();
uint32_t invalidOperation();
uint32_t shortageMemory();

} // namespace zds4
