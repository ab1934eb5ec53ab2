// What the tool tells its caller when something fails: one line naming the
// function, the result code and its meaning (and the controller's code and
// meaning for an error reply), and a distinct exit status per kind of failure.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace zds4::cli {

enum ExitStatus : int {
    kExitOk = 0,
    kExitCallFailed = 1,     // a library call returned a non-zero result
    kExitUsage = 2,          // bad command line or bad input data
    kExitNoDevice = 3,       // no controller with that serial number or index
    kExitFile = 4,           // a file could not be read or written
    kExitWaitTimedOut = 5,   // buffering did not finish within --max-wait
    kExitInterrupted = 130,  // Ctrl-C (128 + SIGINT)
};

// What a failed library call returned, for output that keeps it apart (JSON).
struct CallOutcome {
    std::string function;
    uint32_t result = 0;
    int32_t controllerError = 0;
};

// A failure that ends the command with its status and its one line.
struct Failure : std::runtime_error {
    Failure(ExitStatus s, const std::string &line) : std::runtime_error(line), status(s) {}
    Failure(ExitStatus s, const std::string &line, CallOutcome c) : std::runtime_error(line), status(s), call(std::move(c)) {}
    ExitStatus status;
    std::optional<CallOutcome> call;
};

// Throws the failure of a library call that returned result (not 0), taking
// the controller error code from the library's last-error pair; its line is
// the one every front end prints (zds4_facts/failure_text.h). A call refused
// for a value the user gave ends with kExitUsage, as bad input.
[[noreturn]] void callFailed(const char *function, uint32_t result, const std::string &detail = {},
                             ExitStatus status = kExitCallFailed);

} // namespace zds4::cli
