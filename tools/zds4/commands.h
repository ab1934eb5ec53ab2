// The subcommands. Each takes the parsed options, writes its results through
// Output and throws a Failure for anything that goes wrong.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buffer_calls.h"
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

struct BufferOutputOptions {
    Form form = Form::Rapid;
    uint32_t output = 0; // 0 OUT1, 1 OUT2
    std::optional<std::string> csv;
};

struct BufferRunOptions {
    BufferSettings settings;
    BufferOutputOptions output;
    uint32_t pollMs = 200;
    uint32_t maxWaitS = 600;
    bool progress = true; // drawn only when standard error is a terminal
};
void bufferRunCommand(Output &o, const DeviceOptions &d, const BufferRunOptions &r);
void bufferReadCommand(Output &o, const DeviceOptions &d, uint32_t from, uint32_t to, const BufferOutputOptions &b);

void limitGetCommand(Output &o, const DeviceOptions &d, const std::string &set, const std::string &file,
                     std::optional<uint32_t> from, std::optional<uint32_t> to);
void limitSetCommand(Output &o, const DeviceOptions &d, const std::string &set, const std::string &file);

} // namespace zds4::cli
