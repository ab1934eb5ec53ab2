// The trace sink: printf-style diagnostics that are discarded unless
// ZDS4_TRACE=stderr (standard error) or ZDS4_TRACE=fd:N (an open file
// descriptor N above 2, set up by the calling program), or a test installs its own sink.
#pragma once

#include "link/error_state.h"
#include "protocol/trace_reasons.h"

namespace zds4 {

using TraceSink = void (*)(const char *text);

// Formats only when a sink is active, so discarded traces cost a branch.
void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
bool traceEnabled();
// A line a front end explains a failure from: every sink receives the text as
// it is, and the channel programs read back (fd:N) the reason's code before it.
void traceReason(protocol::TraceReason reason, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Test hook; nullptr restores the default taken from ZDS4_TRACE.
void setTraceSink(TraceSink sink);

} // namespace zds4

// Traces with the function-name tag as the first "%s" argument.
#define ZDS4_TRACE_TAGGED(format, ...)                                                             \
    do {                                                                                           \
        if (::zds4::traceEnabled()) {                                                              \
            char zds4TraceTag[::zds4::kFunctionTagSize];                                           \
            ::zds4::copyFunctionTag(zds4TraceTag);                                                 \
            ::zds4::trace(format, zds4TraceTag __VA_OPT__(, ) __VA_ARGS__);                        \
        }                                                                                          \
    } while (0)

// The same for a line with a reason, in the reason's own text.
#define ZDS4_TRACE_REASON(reason, ...)                                                             \
    do {                                                                                           \
        if (::zds4::traceEnabled()) {                                                              \
            char zds4TraceTag[::zds4::kFunctionTagSize];                                           \
            ::zds4::copyFunctionTag(zds4TraceTag);                                                 \
            ::zds4::traceReason(reason, ::zds4::protocol::traceText(reason), zds4TraceTag __VA_OPT__(, ) __VA_ARGS__); \
        }                                                                                          \
    } while (0)
