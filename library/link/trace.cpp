#include "link/trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zds4 {
namespace {

void toStderr(const char *text) { std::fputs(text, stderr); }

TraceSink defaultSink() {
    const char *where = std::getenv("ZDS4_TRACE");
    return (where && std::strcmp(where, "stderr") == 0) ? toStderr : nullptr;
}

// Read on every traced step of every call and written almost never: kept on a
// line of its own so that no state written per call moves it between cores.
std::atomic<TraceSink> &sinkSlot() {
    alignas(64) static std::atomic<TraceSink> slot{defaultSink()};
    return slot;
}

} // namespace

bool traceEnabled() { return sinkSlot().load(std::memory_order_relaxed) != nullptr; }

void setTraceSink(TraceSink sink) { sinkSlot().store(sink ? sink : defaultSink()); }

void trace(const char *format, ...) {
    TraceSink sink = sinkSlot().load(std::memory_order_relaxed);
    if (!sink)
        return;
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(needed) < sizeof small) {
        va_end(again);
        sink(small);
        return;
    }
    // Frames and replies traced as text can be long (buffered data).
    std::vector<char> large(static_cast<size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    sink(large.data());
}

} // namespace zds4
