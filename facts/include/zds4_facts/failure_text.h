// The one line that every front end prints for a call that did not return 0:
//
//   ZDS4_HeadSetupMode: controller error 06: value outside its limits (result 4)
//   ZDS4_OutSpan: invalid parameter: 10.000000 is outside the limits 0.1 to 9.999999 (result 5)
//   ZDS4_GetBufferState: the port was closed or failed (driver status 4: I/O error)
//   ZDS4_OpenByIndex: device not found (driver status 2)
//
// It is made from what a caller has after the call: the function's name, the
// result code it returned and the controller code of the last-error pair
// (ZDS4_GetLastError), plus an optional detail of the caller's own. A result
// code that is none of the library's own (0, 4, 5, 6, 9) is a driver status
// passed through, so the result code says both.
//
// Front ends in other languages get the same sentence from the templates
// below (a generator dumps them with the code tables): pick the case with the
// rule of failureCase(), look the meaning up in the table its row names, and
// fill the template's fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zds4::facts {

// Which sentence a (result, controller code) pair gets, in the order the
// rule tests them:
enum class FailureCase {
    // result 4, controller code 0: no error reply came; a driver's I/O error,
    // or a call woken because the port was closed in another thread
    PortFailed,
    // result 4, controller code below 0: an error reply whose code was not hexadecimal
    UnreadableControllerCode,
    // result 4, any other controller code: the controller's error reply
    ControllerError,
    // result 0, 5, 6 or 9: the library's own code
    LibraryResult,
    // another result listed among the driver statuses
    DriverStatus,
    // any other result
    UnknownStatus,
};

// Where a case's {meaning} comes from: the code tables, keyed by the result
// code or the controller code.
enum class MeaningSource {
    None,              // the template holds no {meaning}
    ResultTexts,       // the library's result codes, by result
    DriverStatusTexts, // driver statuses, by result
    ControllerTexts,   // controller error codes, by controller code
};

// The sentence of one case. Its fields, in Python's str.format notation:
//   {function}         the exported name
//   {meaning}          the text of the code in `source`, or `unknownMeaning`
//                      when the table has no row for it
//   {detail}           ": " and the detail, or nothing when there is none
//   {result}           the result code in decimal
//   {controller:02X}   the controller code, two upper-case hexadecimal digits at least
struct FailureTemplate {
    FailureCase failureCase;
    const char *name; // the case in snake case, for generated modules
    const char *sentence;
    MeaningSource source;
    const char *unknownMeaning;
};

// One row per case, in the order of FailureCase.
std::span<const FailureTemplate> failureTemplates();

// The case of a result code and the controller code of the last-error pair.
FailureCase failureCase(uint32_t result, int32_t controllerCode);

// The meaning a case's template shows, or "" when it has none.
std::string_view failureMeaning(uint32_t result, int32_t controllerCode);

// The one-line sentence, without a line end. controllerCode is the second
// value of the last-error pair; detail may be empty.
std::string failureSentence(std::string_view function, uint32_t result, int32_t controllerCode,
                            std::string_view detail = {});

// The tables the {meaning} of a template comes from, for generators: code and
// text, in the order of the codes.
struct CodeMeaning {
    uint32_t code;
    const char *text;
};
std::span<const CodeMeaning> meaningTable(MeaningSource source);

} // namespace zds4::facts
