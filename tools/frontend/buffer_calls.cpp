/*
 * Writes the settings of a buffering cycle through an open device and reads stored points back as
 * integers in millionths, whichever form they travel in. Settings go by name through the function
 * list: writeBufferSettings hands them to writeInteger one at a time, and the first failure
 * throws, so the later ones stay unwritten. readPoints calls the exported functions directly and
 * turns to storedPoints only to explain a range that reaches past the stored points.
 */
#include "buffer_calls.h"

#include <optional>
#include <stdexcept>

#include "errors.h"
#include "values.h"
#include "zds4_facts/failure_text.h"

namespace zds4::cli {

void writeInteger(const Device &device, const char *name, uint32_t index, int64_t value) {
    // The name has to be in the function list, because the result of the lookup is dereferenced at
    // once.
    const FunctionInfo &f = *findFunction(name);
    CallValue v;
    // Both fields are filled because the function's engine decides which one the adapter passes
    // on. A real function would get v.real, which stays 0 here, so the name must belong to an
    // integer or long function.
    v.integer = static_cast<uint32_t>(value);
    v.longValue = static_cast<int32_t>(value);
    if (const uint32_t r = f.invoke(device.handle(), index, ZDS4_WRITE, v, device.bcc()); r != 0) {
        // The check uses the full 64-bit value, not the narrowed copies, so the message shows the
        // number the caller gave. front() needs at least one limit, which a dual read does not
        // have.
        const Limits l = f.limits().front();
        const bool outside = value < l.minimum || value > l.maximum;
        callFailed(f.name, r, outside ? std::to_string(value) + " is outside the limits " + limitsText(f)
                                      : "writing " + std::to_string(value));
    }
}

namespace {

// The controller error code of a range beyond the stored points (the code table's "beyond the points stored").
constexpr int32_t kBeyondStoredPoints = 0x07;

} // namespace

std::optional<uint32_t> storedPoints(const Device &device, uint32_t output) {
    const FunctionInfo &f = *findFunction("GetBufferFinalDataPoint");
    CallValue v;
    if (f.invoke(device.handle(), output, ZDS4_READ, v, device.bcc()) != 0)
        return std::nullopt;
    return v.integer;
}

const char *formName(Form f) {
    switch (f) {
    case Form::Normal: return "normal";
    case Form::Binary: return "binary";
    case Form::Rapid: return "rapid";
    }
    return "?";
}

// Points from..to of one output, as millionths, in the chosen form. A refused
// range ends with refusedStatus: bad input where the user named the range.
std::vector<int64_t> readPoints(const Device &device, uint32_t output, Form form, uint32_t from, uint32_t to,
                                ExitStatus refusedStatus) {
    // The library refuses a reversed or out-of-range request itself; no buffer for it.
    const size_t n = to >= from ? size_t{to} - from + 1 : 0;
    // The sum above is done in size_t, so 5 to 9 gives 5 points and a range ending at the highest
    // uint32_t does not wrap to 0.
    const size_t width = facts::pointBytes(form);
    // The extra byte keeps the buffer from being empty when n is 0, so the request still carries a
    // usable pointer.
    std::vector<char> data(n * width + 1);
    BufferDataRequest request{from, to, 0, data.data()};
    uint32_t r = 0;
    const char *function = nullptr;
    switch (form) {
    case Form::Normal:
        function = "ZDS4_GetBufferDataNormal";
        r = ZDS4_GetBufferDataNormal(device.handle(), output, &request, device.bcc());
        break;
    case Form::Rapid: {
        function = "ZDS4_GetBufferDataRapid";
        const int32_t absolute = 0;
        r = ZDS4_GetBufferDataRapid(device.handle(), output, &request, &absolute, device.bcc());
        break;
    }
    case Form::Binary:
        function = "ZDS4_GetBufferBinaryData";
        r = ZDS4_GetBufferBinaryData(device.handle(), output, &request, device.bcc());
        break;
    }
    // Outputs count from 0 in the calls but from 1 in messages: output 0 is shown as OUT1.
    const std::string range =
        "points " + std::to_string(from) + " to " + std::to_string(to) + " of OUT" + std::to_string(output + 1);
    // The controller's code is fetched before storedPoints makes its own call. If that call fails
    // too, the general failure below still reports the range.
    int32_t controllerCode = 0;
    if (r == ZDS4_RESULT_CONTROLLER_ERROR && ZDS4_GetLastError(&controllerCode) == r &&
        controllerCode == kBeyondStoredPoints)
        // A range beyond the stored points: say how many there are (the read resets the last error).
        if (const std::optional<uint32_t> stored = storedPoints(device, output)) {
            const std::string detail = range + " asked for, " + std::to_string(*stored) + " stored";
            throw Failure(kExitCallFailed, facts::failureSentence(function, r, controllerCode, detail),
                          {function, r, controllerCode});
        }
    if (r != 0)
        callFailed(function, r, range, r == ZDS4_RESULT_INVALID_PARAMETER ? refusedStatus : kExitCallFailed);
    std::vector<int64_t> points;
    points.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char *at = data.data() + i * width;
        if (form == Form::Binary) {
            const auto *b = reinterpret_cast<const unsigned char *>(at);
            // The four bytes arrive with the highest first and are read as two's complement: 00 0F
            // 42 40 becomes 1000000, and FF FF FF FE becomes -2. The number is taken over
            // unscaled.
            const uint32_t raw = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
            points.push_back(static_cast<int32_t>(raw));
        } else if (const auto m = fixedTextMillionths(std::string_view(at, width))) {
            points.push_back(*m);
        } else {
            // One unreadable text gives up the whole read, so a caller gets either n points or an
            // exception. The point is named by its place in the store: from 100 and i 3 give point
            // 103.
            throw Failure(kExitCallFailed, std::string(function) + ": point " + std::to_string(from + i) +
                                               " is not a value: \"" + std::string(at, width) + "\"");
        }
    }
    return points;
}

void writeBufferSettings(const Device &device, const BufferSettings &s, uint32_t out) {
    if (s.samplingCycle)
        writeInteger(device, "CmnSamplingCycle", 0, *s.samplingCycle);
    for (size_t i = 0; i < facts::kBufferingSettings.size(); ++i) {
        const facts::ProcedureWrite &setting = facts::kBufferingSettings[i];
        // values[i] belongs to kBufferingSettings[i], so the two arrays must keep the same order.
        // Settings that do not depend on the output go to index 0.
        writeInteger(device, setting.function, setting.index == facts::ProcedureIndex::Output ? out : 0, s.values[i]);
    }
}

int64_t BufferSettings::valueOf(std::string_view function) const {
    for (size_t i = 0; i < facts::kBufferingSettings.size(); ++i)
        if (facts::kBufferingSettings[i].function == function)
            return values[i];
    // The name is compared exactly, case and prefix included, unlike in findFunction. A miss is a
    // mistake in the calling code, hence logic_error and not a Failure for the user.
    throw std::logic_error("no buffering setting " + std::string(function));
}

} // namespace zds4::cli
