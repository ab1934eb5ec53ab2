/*
 * Lets a failing function trace its line and return its result code in one statement; the named
 * failures at the end go through the plain form of traced.
 */
#include "link/results.h"

#include "link/trace.h"

namespace zds4 {

uint32_t traced(uint32_t result, const char *taggedText) {
    ZDS4_TRACE_TAGGED(taggedText);
    return result;
}

uint32_t traced(uint32_t result, protocol::TraceReason reason, const char *taggedText) {
    // The tag is copied only when tracing is on, sparing the work otherwise.
    if (traceEnabled()) {
        char tag[kFunctionTagSize];
        copyFunctionTag(tag);
        traceReason(reason, taggedText ? taggedText : protocol::traceText(reason), tag);
    }
    return result;
}

uint32_t invalidParameter() { return traced(result::kInvalidParameter, "%s(), <ERROR : Invalid Parameter>\n"); }
uint32_t invalidOperation() { return traced(result::kInvalidTransfer, "%s(), <ERROR : Invalid Operation>\n"); }
uint32_t shortageMemory() { return traced(result::kNoMemory, "%s(), <ERROR : Shortage Memory>\n"); }

} // namespace zds4
