/*
 * Builds one fixed table of metrics from the tool's function list and converts values between the
 * controller's calls and Sparkplug. A position in the table identifies a metric throughout:
 * aliases are derived from it and the agent indexes its readings by it, so the order must not
 * change while the process runs. Reads choose the Value alternative by the function's engine.
 * Writes go through text, so that a command meets the same parser as the tool's own input. Null
 * stands for a value that could not be understood.
 */
#include "sparkplug_metrics.h"

#include <charconv>

#include "errors.h"

namespace zds4::gateway::sparkplug {
namespace {

// Judgements by their place among a dual record's state characters (the fifth is unused).
constexpr const char *kJudgementNames[6] = {"Strobe", "High", "Go", "Low", nullptr, "Alarm"};

// The kind is tested before the engine because a memory copy is declared as text whatever its
// engine. The default covers Real; build() leaves Dual functions out before asking.
DataType settingType(const cli::FunctionInfo &f) {
    if (f.kind == cli::Kind::MemCopy)
        return DataType::String; // "SOURCE,DESTINATION,COMMAND", as the tool takes it
    switch (f.engine) {
    case cli::Engine::Integer: return DataType::UInt32;
    case cli::Engine::Long: return DataType::Int32;
    default: return DataType::Double;
    }
}

// build() and settingMetric() both form names with this, which is what makes the lookup match. The
// index plays no part for a function without head or output.
std::string folder(const cli::FunctionInfo &f, uint32_t index) {
    switch (f.index()) {
    case cli::IndexKind::Head: return "Head" + std::to_string(index) + "/";
    case cli::IndexKind::Out: return "Out" + std::to_string(index) + "/";
    default: return "Controller/";
    }
}

// The order of the push_backs fixes every position, and with it every alias.
std::vector<MetricEntry> build() {
    std::vector<MetricEntry> out;
    for (const cli::FunctionInfo &f : cli::functions()) {
        if (f.engine == cli::Engine::Dual)
            continue; // the measured values below
        // A function with an index gets two neighbouring entries, for 0 and 1, with the same
        // function pointer.
        const uint32_t indices = f.index() == cli::IndexKind::None ? 1 : 2;
        for (uint32_t i = 0; i < indices; ++i)
            out.push_back({folder(f, i) + std::string(f.shortName()), settingType(f), Role::Setting, &f, i});
    }
    for (uint32_t o = 0; o < 2; ++o) {
        const std::string prefix = "Out" + std::to_string(o) + "/Measure/";
        out.push_back({prefix + "Value", DataType::Double, Role::Measure, nullptr, o});
        // s is stored as the position in the record, so skipping the unused fifth character leaves
        // Alarm at 5, not 4.
        for (int s = 0; s < 6; ++s)
            if (kJudgementNames[s])
                out.push_back({prefix + kJudgementNames[s], DataType::Boolean, Role::Judgement, nullptr, o, s});
    }
    // Has to stay last: refusalMetric() takes the final position.
    out.push_back({"Command/Refusal", DataType::String, Role::Refusal});
    return out;
}

// The whole text must be a number: "12.5" passes, while "12.5x", an empty text or a leading space
// or plus sign gives nothing. from_chars does not depend on the locale.
std::optional<double> real(const std::string &text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

} // namespace

const char *typeName(DataType t) {
    switch (t) {
    case DataType::Int32: return "Int32";
    case DataType::Int64: return "Int64";
    case DataType::UInt32: return "UInt32";
    case DataType::UInt64: return "UInt64";
    case DataType::Double: return "Double";
    case DataType::Boolean: return "Boolean";
    case DataType::String: return "String";
    }
    return "?";
}

// Built on the first call; the language makes that initialisation safe between threads, and both
// the network and the controller's thread come here. The table is const afterwards, so references
// and positions stay valid.
const std::vector<MetricEntry> &deviceMetrics() {
    static const std::vector<MetricEntry> metrics = build();
    return metrics;
}

std::optional<size_t> metricByName(const std::string &name) {
    const std::vector<MetricEntry> &all = deviceMetrics();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name)
            return i;
    return std::nullopt;
}

size_t refusalMetric() { return deviceMetrics().size() - 1; }

std::optional<size_t> settingMetric(const cli::FunctionInfo &f, uint32_t index) {
    return metricByName(folder(f, index) + std::string(f.shortName()));
}

// The entry must be readable(): only settings have a function to dereference. Both whole-number
// engines widen to int64_t, and the metric's DataType keeps them apart.
Value readSetting(const cli::Device &device, const MetricEntry &m) {
    const cli::CallValue v = cli::readSetting(device, *m.function, m.index);
    switch (m.function->engine) {
    case cli::Engine::Integer: return static_cast<int64_t>(v.integer);
    case cli::Engine::Long: return static_cast<int64_t>(v.longValue);
    case cli::Engine::Real:
        // The six decimals the controller sent, not the binary double's tail.
        if (const auto r = real(cli::valueText(*m.function, v)))
            return *r;
        // Text that is not a number becomes null instead of an error, so a birth or sweep goes on.
        return std::monostate{};
    case cli::Engine::Dual: break;
    }
    return std::monostate{};
}

std::vector<std::pair<size_t, Value>> measuredValues(const cli::CallValue &outAll) {
    static const cli::FunctionInfo &f = *cli::findFunction("GetOutAll");
    const std::vector<cli::DualOutput> outputs = cli::decodeDual(f, outAll);
    const std::vector<MetricEntry> &all = deviceMetrics();
    std::vector<std::pair<size_t, Value>> out;
    for (size_t i = 0; i < all.size(); ++i) {
        const MetricEntry &m = all[i];
        // An output the record does not hold is left out of the result, so its last reading
        // stands; it is not set to null.
        if ((m.role != Role::Measure && m.role != Role::Judgement) || m.index >= outputs.size())
            continue;
        const cli::DualOutput &o = outputs[m.index];
        Value v;
        if (m.role == Role::Measure) {
            // Without a number here v stays null, and so does a judgement whose character is
            // neither 0 nor 1. With states beginning 001, Strobe and High are false and Go is
            // true.
            if (const auto r = real(o.value))
                v = *r;
        } else if (o.states && (o.states[m.state] == '0' || o.states[m.state] == '1')) {
            v = o.states[m.state] == '1';
        }
        out.emplace_back(i, std::move(v)); // a value the controller garbled is null, never made up
    }
    return out;
}

void writeSetting(const cli::Device &device, const MetricEntry &m, const Value &v) {
    // Comes before any use of m.function, which is null for measured values and for the refusal
    // metric.
    if (m.role != Role::Setting)
        throw cli::Failure(cli::kExitUsage, "zds4-gateway: " + m.name + " is " +
                                                (m.role == Role::Refusal ? "the answer to commands" : "a measured value") +
                                                " and cannot be written");
    cli::requireWritable(*m.function);
    if (std::holds_alternative<std::monostate>(v))
        throw cli::Failure(cli::kExitUsage, "zds4-gateway: the command gives " + m.name + " no value");
    cli::CallValue call;
    // The value is parsed before the device is called, so text that the parser rejects never
    // reaches the controller.
    cli::parseValue(*m.function, valueText(v), call);
    cli::writeSetting(device, *m.function, m.index, call);
}

// Decides between a refusal and a DDEATH. Two results mean that the controller or the library
// turned the request down; any other result of a call counts as silence. A failure with no call
// attached is never silent.
bool silent(const cli::Failure &f) {
    return f.call && f.call->result != ZDS4_RESULT_CONTROLLER_ERROR && f.call->result != ZDS4_RESULT_INVALID_PARAMETER;
}

// 2500.0 gives "2500", 0.1 gives "0.1" and true gives "1". Null gives empty text, but
// writeSetting() has rejected null before it asks.
std::string valueText(const Value &v) {
    if (const auto *i = std::get_if<int64_t>(&v))
        return std::to_string(*i);
    if (const auto *d = std::get_if<double>(&v)) {
        // Room enough: the shortest form of a double takes at most 24 characters. to_chars writes
        // no terminator, hence the string built from the end pointer.
        char text[32];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, *d); // shortest text that reads back the same
        return ec == std::errc() ? std::string(text, end) : std::string();
    }
    if (const auto *b = std::get_if<bool>(&v))
        return *b ? "1" : "0";
    if (const auto *s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

} // namespace zds4::gateway::sparkplug
