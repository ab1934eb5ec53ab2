#include "errors.h"

#include "ZDS4_DLL.h"
#include "zds4_facts/failure_text.h"

namespace zds4::cli {

void callFailed(const char *function, uint32_t result, const std::string &detail, ExitStatus status) {
    int32_t controllerError = 0;
    ZDS4_GetLastError(&controllerError);
    throw Failure(status, facts::failureSentence(function, result, controllerError, detail),
                  {function, result, controllerError});
}

} // namespace zds4::cli
