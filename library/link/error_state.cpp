#include "link/error_state.h"

#include <atomic>

namespace zds4 {
namespace {
std::atomic<uint32_t> g_lastResult{0};
std::atomic<int32_t> g_controllerError{0};
// Characters as atomics: concurrent callers overwrite each other's name, as
// the interface allows, without a data race.
std::atomic<char> g_tag[kFunctionTagSize];
} // namespace

void clearLastError() {
    g_lastResult.store(0, std::memory_order_relaxed);
    g_controllerError.store(0, std::memory_order_relaxed);
}
void setLastResult(uint32_t result) { g_lastResult.store(result, std::memory_order_relaxed); }
void setControllerError(int32_t code) { g_controllerError.store(code, std::memory_order_relaxed); }
uint32_t lastResult() { return g_lastResult.load(std::memory_order_relaxed); }
int32_t controllerError() { return g_controllerError.load(std::memory_order_relaxed); }

void setFunctionTag(const char *name) {
    unsigned i = 0;
    for (; i + 1 < kFunctionTagSize && name[i] != '\0'; ++i)
        g_tag[i].store(name[i], std::memory_order_relaxed);
    g_tag[i].store('\0', std::memory_order_relaxed);
}

void copyFunctionTag(char *out) {
    for (unsigned i = 0; i < kFunctionTagSize; ++i)
        out[i] = g_tag[i].load(std::memory_order_relaxed);
    out[kFunctionTagSize - 1] = '\0';
}

} // namespace zds4
