// The metrics of one controller as a Sparkplug device, the same for every
// controller: each setting, state and action function once per head or output
// it takes (Head0/HeadSetupMode, Out1/OutTriggerDelay, Controller/ExecMemSave),
// the measured values and judgements of both outputs (Out0/Measure/Value, ...)
// and the answer to commands (Command/Refusal). How a value is read from the
// controller and how a command's value is written to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calls.h"
#include "errors.h"

namespace zds4::gateway::sparkplug {

// Sparkplug B datatype codes (those this node uses).
enum class DataType : uint32_t { Int32 = 3, Int64 = 4, UInt32 = 7, UInt64 = 8, Double = 10, Boolean = 11, String = 12 };
const char *typeName(DataType t);

// A metric's value: nothing (null), a whole number (any integer type), a real, a flag or a text.
using Value = std::variant<std::monostate, int64_t, double, bool, std::string>;

struct Reading {
    Value value;
    uint64_t timestampMs = 0;
    bool operator==(const Reading &) const = default;
};

enum class Role { Setting, Measure, Judgement, Refusal };

struct MetricEntry {
    std::string name;
    DataType type;
    Role role;
    const cli::FunctionInfo *function = nullptr; // a setting's function
    uint32_t index = 0;                          // a setting's head or output; a measured value's output
    int state = -1;                              // a judgement's position among the record's state characters
    bool readable() const { return role == Role::Setting && function->readable(); }
};

// In alias order: a metric's alias is its device's base plus its position plus one.
const std::vector<MetricEntry> &deviceMetrics();
// Position of the metric by name; nothing when there is none.
std::optional<size_t> metricByName(const std::string &name);
size_t refusalMetric();
// Position of a setting's metric for the function at that head or output.
std::optional<size_t> settingMetric(const cli::FunctionInfo &f, uint32_t index);

// The controller's value of a readable setting; throws the call's cli::Failure.
Value readSetting(const cli::Device &device, const MetricEntry &m);
// The measured values and judgements of one dual read, in table order (position, value).
std::vector<std::pair<size_t, Value>> measuredValues(const cli::CallValue &outAll);
// Writes a setting from a command's value with the checks and texts of the JSON requests;
// throws cli::Failure with its one line.
void writeSetting(const cli::Device &device, const MetricEntry &m, const Value &v);

// Whether a failure means the controller does not answer (as opposed to refusing a request).
bool silent(const cli::Failure &f);

// The text a command's value is parsed from, as the tool's command line would give it.
std::string valueText(const Value &v);

} // namespace zds4::gateway::sparkplug
