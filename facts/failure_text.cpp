/*
 * Builds the one-line text for a call's result out of constant tables. failureCase() sorts the
 * result and controller code into a case, the case's number picks a row of kTemplates, and
 * failureSentence() copies that row's sentence while filling its fields. The meaning comes from
 * failureMeaning(), which sorts the same pair again and so lands on the same row. The tables are
 * fixed at compile time, so calls share no changing state and need no order.
 */
#include "zds4_facts/failure_text.h"

#include <array>
#include <cstdio>

#include "ZDS4_DLL.h"
#include "protocol/status_texts.h"

namespace zds4::facts {
namespace {

// The protocol's code tables seen through this target's own row type, made at
// compile time so that the texts stay written once.
template <std::size_t N> constexpr std::array<CodeMeaning, N> meanings(const protocol::CodeText (&table)[N]) {
    std::array<CodeMeaning, N> rows{};
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = {table[i].code, table[i].text};
    return rows;
}
constexpr auto kResultMeanings = meanings(protocol::kResultTexts);
constexpr auto kDriverStatusMeanings = meanings(protocol::kDriverStatusTexts);
constexpr auto kControllerMeanings = meanings(protocol::kControllerErrorTexts);

// A row's position is its FailureCase value. The last text stands in when the source table lacks
// the code; rows without a source leave it empty.
constexpr FailureTemplate kTemplates[] = {
    {FailureCase::PortFailed, "port_failed",
     "{function}: the port was closed or failed{detail} (driver status {result}: {meaning})",
     MeaningSource::DriverStatusTexts, "I/O error"},
    {FailureCase::UnreadableControllerCode, "unreadable_controller_code",
     "{function}: controller error ??: code not hexadecimal{detail} (result {result})", MeaningSource::None, ""},
    {FailureCase::ControllerError, "controller_error",
     "{function}: controller error {controller:02X}: {meaning}{detail} (result {result})",
     MeaningSource::ControllerTexts, "unknown code"},
    {FailureCase::LibraryResult, "library_result", "{function}: {meaning}{detail} (result {result})",
     MeaningSource::ResultTexts, "unknown result"},
    {FailureCase::DriverStatus, "driver_status", "{function}: {meaning}{detail} (driver status {result})",
     MeaningSource::DriverStatusTexts, "unknown driver status"},
    {FailureCase::UnknownStatus, "unknown_status", "{function}: unknown driver status{detail} (driver status {result})",
     MeaningSource::None, ""},
};

constexpr bool templatesInCaseOrder = [] {
    for (std::size_t i = 0; i < std::size(kTemplates); ++i)
        if (static_cast<std::size_t>(kTemplates[i].failureCase) != i)
            return false;
    return true;
}();
static_assert(templatesInCaseOrder, "failureTemplates() is indexed by FailureCase");

// Null means that the code has no row: failureCase() uses this as a membership test,
// failureMeaning() as the cue for the fallback text.
const char *find(std::span<const CodeMeaning> table, uint32_t code) {
    for (const CodeMeaning &row : table)
        if (row.code == code)
            return row.text;
    return nullptr;
}

} // namespace

std::span<const FailureTemplate> failureTemplates() { return kTemplates; }

std::span<const CodeMeaning> meaningTable(MeaningSource source) {
    switch (source) {
    case MeaningSource::None: break;
    case MeaningSource::ResultTexts: return kResultMeanings;
    case MeaningSource::DriverStatusTexts: return kDriverStatusMeanings;
    case MeaningSource::ControllerTexts: return kControllerMeanings;
    }
    return {};
}

FailureCase failureCase(uint32_t result, int32_t controllerCode) {
    // This result must be tested before the tables, since only the controller code tells its three
    // cases apart: 0 gives PortFailed, -1 UnreadableControllerCode and 6 ControllerError. With any
    // other result the controller code is ignored.
    if (result == ZDS4_RESULT_CONTROLLER_ERROR) {
        if (controllerCode == 0)
            return FailureCase::PortFailed;
        return controllerCode < 0 ? FailureCase::UnreadableControllerCode : FailureCase::ControllerError;
    }
    // A number listed in both tables counts as the library's own code, not as a driver status.
    if (find(kResultMeanings, result))
        return FailureCase::LibraryResult;
    return find(kDriverStatusMeanings, result) ? FailureCase::DriverStatus : FailureCase::UnknownStatus;
}

std::string_view failureMeaning(uint32_t result, int32_t controllerCode) {
    const FailureTemplate &t = kTemplates[static_cast<std::size_t>(failureCase(result, controllerCode))];
    if (t.source == MeaningSource::None)
        return {};
    // The cast keeps the value: only ControllerError reads ControllerTexts, and failureCase()
    // gives that case only for codes above 0.
    const uint32_t key = t.source == MeaningSource::ControllerTexts ? static_cast<uint32_t>(controllerCode) : result;
    const char *text = find(meaningTable(t.source), key);
    return text ? text : t.unknownMeaning;
}

std::string failureSentence(std::string_view function, uint32_t result, int32_t controllerCode,
                            std::string_view detail) {
    const std::string_view sentence = kTemplates[static_cast<std::size_t>(failureCase(result, controllerCode))].sentence;
    std::string line;
    line.reserve(sentence.size() + function.size() + detail.size() + 32);
    // Fills the template's fields as Python's str.format would.
    for (std::size_t at = 0; at < sentence.size();) {
        if (sentence[at] != '{') {
            line += sentence[at++];
            continue;
        }
        // Every opening brace in a template needs its closing one, or `at` would wrap to 0 and the
        // sentence start over. For "{function}: ..." close is 9, the field is the 8 characters
        // from 1, and copying goes on at 10.
        const std::size_t close = sentence.find('}', at);
        const std::string_view field = sentence.substr(at + 1, close - at - 1);
        at = close + 1;
        // Filled-in text goes straight to the output and is not scanned again, so braces inside a
        // detail stay as they are.
        if (field == "function") {
            line += function;
        } else if (field == "meaning") {
            line += failureMeaning(result, controllerCode);
        } else if (field == "detail") {
            if (!detail.empty()) {
                line += ": ";
                line += detail;
            }
        } else if (field == "result") {
            line += std::to_string(result);
        } else if (field == "controller:02X") {
            // Code 6 becomes "06"; a 32-bit code takes at most 8 digits and the terminator.
            char hex[16];
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(controllerCode));
            line += hex;
        }
    }
    return line;
}

} // namespace zds4::facts
