// The process-wide last-error pair and function-name tag.
#pragma once

#include <cstdint>

namespace zds4 {

void clearLastError();
void setLastResult(uint32_t result);
void setControllerError(int32_t code);
uint32_t lastResult();
int32_t controllerError();

// Records a result as the last result code and returns it, for `return finish(r);`.
inline uint32_t finish(uint32_t result) {
    setLastResult(result);
    return result;
}

// Longest exported name plus its terminator.
constexpr unsigned kFunctionTagSize = 33;
void setFunctionTag(const char *name);
// Copies the tag into out (kFunctionTagSize bytes).
void copyFunctionTag(char *out);

} // namespace zds4
