#include "errors.h"

#include "ZDS4_DLL.h"
#include "reasons.h"
#include "zds4_facts/failure_text.h"

namespace zds4::cli {

void callFailed(const char *function, uint32_t result, const std::string &given, ExitStatus status) {
    int32_t controllerError = 0;
    ZDS4_GetLastError(&controllerError);
    // What the trace tells of the link, after what the caller knows.
    std::string detail = given;
    if (const LinkFacts *link = linkInUse()) {
        std::string reason;
        if (result == ZDS4_RESULT_INVALID_TRANSFER)
            reason = exchangeFailureReason(TraceChannel::instance().text(), *link);
        else if (facts::failureCase(result, controllerError) == facts::FailureCase::PortFailed) {
            // A replayed controller refuses, as a failed port, a request its recording does not hold next.
            reason = replayRefusal(TraceChannel::instance().text());
            if (reason.empty())
                reason = "on " + link->port + ": was the adapter unplugged?";
        }
        if (!reason.empty())
            detail += (detail.empty() ? "" : ": ") + reason;
    }
    throw Failure(status, facts::failureSentence(function, result, controllerError, detail),
                  {function, result, controllerError});
}

} // namespace zds4::cli
