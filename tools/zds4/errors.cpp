#include "errors.h"

#include <cstdio>

#include "ZDS4_DLL.h"
#include "simulator/core/error_codes.h"

namespace zds4::cli {

std::string resultMeaning(uint32_t result) {
    switch (result) {
    case ZDS4_RESULT_OK: return "success";
    case ZDS4_RESULT_CONTROLLER_ERROR: return "controller error";
    case ZDS4_RESULT_INVALID_PARAMETER: return "invalid parameter";
    case ZDS4_RESULT_INVALID_TRANSFER: return "invalid transfer or reply";
    case ZDS4_RESULT_NO_MEMORY: return "reply buffer not obtainable";
    // Driver statuses in the numbering D2XX users know; 4, 5 and 6 are taken by the library's own codes.
    case 1: return "driver status: invalid handle";
    case 2: return "driver status: device not found";
    case 3: return "driver status: device not opened";
    case 7: return "driver status: invalid baud rate";
    case 8: return "driver status: device not opened for erase";
    case 10: return "driver status: failed to write device";
    default: return "driver status";
    }
}

std::string controllerErrorMeaning(int32_t code) {
    if (code < 0)
        return "code not hexadecimal";
    // The codes the simulated controller documents; a real controller may send others.
    using sim::ErrorCode;
    switch (static_cast<ErrorCode>(code)) {
    case ErrorCode::MalformedFrame: return "malformed frame";
    case ErrorCode::BccMismatch: return "BCC mismatch";
    case ErrorCode::UnknownCommand: return "unknown command";
    case ErrorCode::WrongTarget: return "command not for this target";
    case ErrorCode::MalformedData: return "malformed data field";
    case ErrorCode::OutOfRange: return "value outside its limits";
    case ErrorCode::BeyondStoredPoints: return "beyond the points stored";
    }
    return "unknown code";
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

void callFailed(const char *function, uint32_t result, const std::string &detail) {
    int32_t controllerError = 0;
    ZDS4_GetLastError(&controllerError);
    throw Failure(kExitCallFailed, failureLine(function, result, controllerError, detail));
}

} // namespace zds4::cli
