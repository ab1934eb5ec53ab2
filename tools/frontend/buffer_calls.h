// The buffering cycle's calls that every front end makes alike: the procedure's
// settings written in their order, and stored points read back in one form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calls.h"
#include "device.h"
#include "errors.h"
#include "zds4_facts/buffering_procedure.h"
#include "zds4_facts/point_widths.h"

namespace zds4::cli {

using Form = facts::PointForm;

// The buffering settings written before a cycle starts: the sampling cycle
// when one is given (the console's procedure leaves it as it is), then the
// procedure's settings in their order, each value an option whose default is
// the procedure's.
struct BufferSettings {
    std::optional<uint32_t> samplingCycle;
    std::array<int64_t, facts::kBufferingSettings.size()> values = procedureValues();

    // The value written to one function of the procedure's settings.
    int64_t valueOf(std::string_view function) const;

private:
    static constexpr std::array<int64_t, facts::kBufferingSettings.size()> procedureValues() {
        std::array<int64_t, facts::kBufferingSettings.size()> v{};
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = facts::kBufferingSettings[i].value;
        return v;
    }
};

// One integer or long setting written through its exported function, by name from the function list
// (with or without ZDS4_); a failed call throws its one line.
void writeInteger(const Device &device, const char *name, uint32_t index, int64_t value);
// "normal", "binary", "rapid"
const char *formName(Form f);
// The points stored on one output, or nothing where the read fails (it then says nothing more).
std::optional<uint32_t> storedPoints(const Device &device, uint32_t output);
// The cycle's settings written in their order through the open device (out: the output of the event condition).
void writeBufferSettings(const Device &device, const BufferSettings &s, uint32_t out);
// Points from..to of one output, as millionths, in the chosen form; a failed read throws its one line.
// A refused range ends with refusedStatus: bad input where the user named the range.
std::vector<int64_t> readPoints(const Device &device, uint32_t output, Form form, uint32_t from, uint32_t to,
                                ExitStatus refusedStatus = kExitCallFailed);

} // namespace zds4::cli
