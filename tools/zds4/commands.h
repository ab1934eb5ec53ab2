// The subcommands. Each takes the parsed options, writes its results through
// Output and throws a Failure for anything that goes wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calls.h"
#include "device.h"
#include "output.h"

namespace zds4::cli {

void listCommand(Output &o);
void functionsCommand(Output &o, bool namesOnly);
void getCommand(Output &o, const DeviceOptions &d, const std::string &name, const IndexOptions &index);
void setCommand(Output &o, const DeviceOptions &d, const std::string &name, const std::string &value,
                const IndexOptions &index);

struct MeasureOptions {
    uint32_t count = 1;        // 0: until Ctrl-C
    uint32_t intervalMs = 1000;
    std::optional<std::string> csv;
};
void measureCommand(Output &o, const DeviceOptions &d, const MeasureOptions &m);

enum class Form { Normal, Binary, Rapid };

struct BufferOutputOptions {
    Form form = Form::Rapid;
    uint32_t output = 0; // 0 OUT1, 1 OUT2
    std::optional<std::string> csv;
};

// The buffering settings written before a cycle starts, in this order; the
// defaults are those of the console's buffering procedure, which leaves the
// sampling cycle as it is.
struct BufferSettings {
    std::optional<uint32_t> samplingCycle;
    uint32_t mode = 0;
    uint32_t type = 1;
    uint32_t rate = 0;
    uint32_t points = 10000;
    uint32_t sampleTriggerPoints = 1;
    uint32_t selfStop = 0;
    uint32_t eventCondition = 0;
    int32_t triggerDelay = 0;
    uint32_t triggerPoint = 1;
};

struct BufferRunOptions {
    BufferSettings settings;
    BufferOutputOptions output;
    uint32_t pollMs = 200;
    uint32_t maxWaitS = 600;
    bool progress = true; // drawn only when standard error is a terminal
};
// The cycle's settings written in their order through the open device (out: the output of the event condition).
void writeBufferSettings(const Device &device, const BufferSettings &s, uint32_t out);
// Points from..to of one output, as millionths, in the chosen form; a failed read throws its one line.
std::vector<int64_t> readPoints(const Device &device, uint32_t output, Form form, uint32_t from, uint32_t to);

void bufferRunCommand(Output &o, const DeviceOptions &d, const BufferRunOptions &r);
void bufferReadCommand(Output &o, const DeviceOptions &d, uint32_t from, uint32_t to, const BufferOutputOptions &b);

void limitGetCommand(Output &o, const DeviceOptions &d, const std::string &set, const std::string &file,
                     std::optional<uint32_t> from, std::optional<uint32_t> to);
void limitSetCommand(Output &o, const DeviceOptions &d, const std::string &set, const std::string &file);

} // namespace zds4::cli
