#include "link/trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zds4 {
namespace {

// Line by line on every system: the Windows C library buffers a redirected
// standard error in blocks (and takes _IOLBF for full buffering), so a line
// that ends is flushed here.
void toStderr(const char *text) {
    std::fputs(text, stderr);
    const size_t size = std::strlen(text);
    if (size > 0 && text[size - 1] == '\n')
        std::fflush(stderr);
}

// ZDS4_TRACE=fd:N: a descriptor that a program set up to read the texts back
// (the zds4 tool explains a failure from them). Written whole or not at all
// as far as the descriptor allows; a failed write is dropped, never waited on.
std::atomic<int> g_traceFd{-1};

long long writeTo(int fd, const char *text, size_t size) {
#ifdef _WIN32
    return _write(fd, text, static_cast<unsigned>(size > 1u << 30 ? 1u << 30 : size));
#else
    return ::write(fd, text, size);
#endif
}

void toDescriptor(const char *text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const long long n = writeTo(g_traceFd.load(std::memory_order_relaxed), text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

TraceSink defaultSink() {
    const char *where = std::getenv("ZDS4_TRACE");
    if (!where)
        return nullptr;
    if (std::strcmp(where, "stderr") == 0)
        return toStderr;
    if (std::strncmp(where, "fd:", 3) == 0 && where[3] >= '0' && where[3] <= '9') {
        char *end = nullptr;
        const long fd = std::strtol(where + 3, &end, 10);
        if (*end == '\0' && fd > 2 && fd < 65536) {
            g_traceFd.store(static_cast<int>(fd));
            return toDescriptor;
        }
    }
    return nullptr;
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
