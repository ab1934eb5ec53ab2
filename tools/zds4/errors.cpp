/*
 * Never returns: fetches the library's last error and throws it, with function, result and detail,
 * as a kExitCallFailed Failure.
 */
#include "errors.h"

#include "ZDS4_DLL.h"
#include "zds4_facts/failure_text.h"

namespace zds4::cli {

void callFailed(const char *function, uint32_t result, const std::string &detail) {
    int32_t controllerError = 0;
    ZDS4_GetLastError(&controllerError);
    throw Failure(kExitCallFailed, facts::failureSentence(function, result, controllerError, detail));
}

} // namespace zds4::cli
