// The subcommands. Each takes the parsed options, writes its results through
// Output and throws a Failure for anything that goes wrong.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calls.h"
#include "device.h"
#include "errors.h"
#include "output.h"
#include "zds4_facts/buffering_procedure.h"
#include "zds4_facts/point_widths.h"

namespace zds4::cli {

// Returns the number of controllers listed.
size_t listCommand(Output &o);
// longForm adds what each function reads, writes or runs and what its values are.
void functionsCommand(Output &o, bool namesOnly, bool longForm = false);
void getCommand(Output &o, const DeviceOptions &d, const std::string &name, const IndexOptions &index);
void setCommand(Output &o, const DeviceOptions &d, const std::string &name, const std::string &value,
                const IndexOptions &index);

struct MeasureOptions {
    uint32_t count = 1;        // 0: until Ctrl-C
    uint32_t intervalMs = 1000;
    std::optional<std::string> csv;
};
void measureCommand(Output &o, const DeviceOptions &d, const MeasureOptions &m);

using Form = facts::PointForm;

struct BufferOutputOptions {
    Form form = Form::Rapid;
    uint32_t output = 0; // 0 OUT1, 1 OUT2
    std::optional<std::string> csv;
};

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

struct BufferRunOptions {
    BufferSettings settings;
    BufferOutputOptions output;
    uint32_t pollMs = 200;
    uint32_t maxWaitS = 600;
    bool progress = true; // drawn only when standard error is a terminal
};
// "normal", "binary", "rapid"
const char *formName(Form f);
// The cycle's settings written in their order through the open device (out: the output of the event condition).
void writeBufferSettings(const Device &device, const BufferSettings &s, uint32_t out);
// Points from..to of one output, as millionths, in the chosen form; a failed read throws its one line.
// A refused range ends with refusedStatus: bad input where the user named the range.
std::vector<int64_t> readPoints(const Device &device, uint32_t output, Form form, uint32_t from, uint32_t to,
                                ExitStatus refusedStatus = kExitCallFailed);

void bufferRunCommand(Output &o, const DeviceOptions &d, const BufferRunOptions &r);
void bufferReadCommand(Output &o, const DeviceOptions &d, uint32_t from, uint32_t to, const BufferOutputOptions &b);

void limitGetCommand(Output &o, const DeviceOptions &d, const std::string &set, const std::string &file,
                     std::optional<uint32_t> from, std::optional<uint32_t> to);
void limitSetCommand(Output &o, const DeviceOptions &d, const std::string &set, const std::string &file);

} // namespace zds4::cli
