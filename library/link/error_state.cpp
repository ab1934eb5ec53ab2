#include "link/error_state.h"

#include <atomic>
#include <cstddef>
#include <cstring>

namespace zds4 {
namespace {
// Every call clears and sets the pair and names itself in the tag, from every
// thread. Each value lives on a cache line of its own, apart from the
// read-mostly state elsewhere, and is stored only when it changes: calls that
// succeed leave (0, 0) and the same name in place, so the lines stay shared
// between cores instead of moving to each caller in turn.
constexpr std::size_t kLine = 64;
alignas(kLine) std::atomic<uint32_t> g_lastResult{0};
alignas(kLine) std::atomic<int32_t> g_controllerError{0};
// The tag as whole words, atomics so that concurrent callers overwrite each
// other's name, as the interface allows, without a data race; compared and
// stored a word at a time.
constexpr std::size_t kTagWords = (kFunctionTagSize + sizeof(uint64_t) - 1) / sizeof(uint64_t);
alignas(kLine) std::atomic<uint64_t> g_tag[kTagWords];

template <class T> void storeIfChanged(std::atomic<T> &slot, T value) {
    if (slot.load(std::memory_order_relaxed) != value)
        slot.store(value, std::memory_order_relaxed);
}
} // namespace

void clearLastError() {
    storeIfChanged(g_lastResult, uint32_t{0});
    storeIfChanged(g_controllerError, int32_t{0});
}
void setLastResult(uint32_t result) { storeIfChanged(g_lastResult, result); }
void setControllerError(int32_t code) { storeIfChanged(g_controllerError, code); }
uint32_t lastResult() { return g_lastResult.load(std::memory_order_relaxed); }
int32_t controllerError() { return g_controllerError.load(std::memory_order_relaxed); }

void setFunctionTag(const char *name) {
    char text[kTagWords * sizeof(uint64_t)] = {};
    std::memcpy(text, name, strnlen(name, kFunctionTagSize - 1));
    for (std::size_t w = 0; w < kTagWords; ++w) {
        uint64_t word;
        std::memcpy(&word, text + w * sizeof word, sizeof word);
        storeIfChanged(g_tag[w], word);
    }
}

void copyFunctionTag(char *out) {
    char text[kTagWords * sizeof(uint64_t)];
    for (std::size_t w = 0; w < kTagWords; ++w) {
        const uint64_t word = g_tag[w].load(std::memory_order_relaxed);
        std::memcpy(text + w * sizeof word, &word, sizeof word);
    }
    std::memcpy(out, text, kFunctionTagSize);
    out[kFunctionTagSize - 1] = '\0';
}

} // namespace zds4
