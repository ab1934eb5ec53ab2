#include "errors.h"

#include <cstdio>

#include "ZDS4_DLL.h"
#include "protocol/status_texts.h"

namespace zds4::cli {

std::string resultMeaning(uint32_t result) {
    using namespace zds4::protocol;
    if (const char *text = textOf(kResultTexts, result))
        return text;
    // Driver statuses in the numbering D2XX users know; 4, 5 and 6 are taken by the library's own codes.
    if (const char *text = textOf(kDriverStatusTexts, result))
        return std::string("driver status: ") + text;
    return "driver status";
}

std::string controllerErrorMeaning(int32_t code) {
    if (code < 0)
        return "code not hexadecimal";
    const char *text = zds4::protocol::textOf(zds4::protocol::kControllerErrorTexts, static_cast<uint32_t>(code));
    return text ? text : "unknown code";
}

std::string failureLine(const char *function, uint32_t result, int32_t controllerError, const std::string &detail) {
    std::string line = std::string(function) + ": ";
    if (result == ZDS4_RESULT_CONTROLLER_ERROR && controllerError == 0) {
        // Code 00, or a driver's I/O error: the two share the number.
        line += "controller error 00, or driver status: I/O error";
    } else if (result == ZDS4_RESULT_CONTROLLER_ERROR) {
        char code[16];
        if (controllerError < 0)
            std::snprintf(code, sizeof code, "??");
        else
            std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(controllerError));
        line += "controller error " + std::string(code) + ": " + controllerErrorMeaning(controllerError);
    } else {
        line += resultMeaning(result);
    }
    if (!detail.empty())
        line += ": " + detail;
    line += " (result " + std::to_string(result) + ")";
    return line;
}

void callFailed(const char *function, uint32_t result, const std::string &detail, ExitStatus status) {
    int32_t controllerError = 0;
    ZDS4_GetLastError(&controllerError);
    throw Failure(status, failureLine(function, result, controllerError, detail), {function, result, controllerError});
}

} // namespace zds4::cli
