/*
 * Carries values between the gateway's Value variant and protobuf metrics, in both directions. On
 * the way out, setValue records the datatype and lets put choose the protobuf field from it;
 * describe sends its properties through the same put, so limits and flags are encoded just as
 * metric values are. On the way in, commandValue looks at the field the message really holds and
 * hands back a Value, leaving the check against a setting to later code. Nothing is remembered
 * between calls.
 */
#include "sparkplug_payload.h"

#include <chrono>
#include <limits>

#include "protocol/setting_meanings.h"

namespace zds4::gateway::sparkplug {
namespace {

// Metric and property value carry their value the same way (and their type under another name).
template <typename Message>
void put(Message &m, DataType type, const Value &v) {
    // Tested before the type, so a null of any datatype is sent as is_null. The callers have set
    // the type already, so the receiver still learns it.
    if (std::holds_alternative<std::monostate>(v)) {
        m.set_is_null(true);
        return;
    }
    // The alternative held by v must fit the type: an integer type needs an int64_t, Double a
    // double. Otherwise neither a value field nor is_null gets set.
    switch (type) {
    // -5 goes out as 4294967291, and commandValue turns it back into -5 for the signed types.
    case DataType::Int32:
        if (const auto *i = std::get_if<int64_t>(&v))
            m.set_int_value(static_cast<uint32_t>(static_cast<int32_t>(*i))); // two's complement, as the format has it
        return;
    case DataType::UInt32: // in long_value, where the format's own implementations put and look for it
    case DataType::Int64:
    case DataType::UInt64:
        if (const auto *i = std::get_if<int64_t>(&v))
            m.set_long_value(static_cast<uint64_t>(*i));
        return;
    case DataType::Double:
        if (const auto *d = std::get_if<double>(&v))
            m.set_double_value(*d);
        return;
    case DataType::Boolean:
        if (const auto *b = std::get_if<bool>(&v))
            m.set_boolean_value(*b);
        return;
    case DataType::String:
        if (const auto *s = std::get_if<std::string>(&v))
            m.set_string_value(*s);
        return;
    }
}

void property(wire::PropertySet &set, const char *key, DataType type, const Value &v) {
    // Keys and values are parallel lists matched by position, so each key needs its value added in
    // the same call.
    set.add_keys(key);
    wire::PropertyValue *p = set.add_values();
    p->set_type(static_cast<uint32_t>(type));
    put(*p, type, v);
}

std::string_view meaning(const cli::FunctionInfo &f) {
    // The text about the values wins over the general one; a function without a row gives an empty
    // view.
    for (const protocol::SettingMeaning &m : protocol::kSettingMeanings)
        if (m.function == f.name)
            return m.values.empty() ? m.setting : m.values;
    return {};
}

// Limits arrive as doubles, but put takes only an int64_t for integer types, so 96000.0 must
// become 96000 here or the property would go out without a value.
Value limit(DataType type, double v) {
    if (type == DataType::Double)
        return v;
    return static_cast<int64_t>(v);
}

} // namespace

uint64_t nowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

void setValue(wire::Metric &m, DataType type, const Value &v) {
    m.set_datatype(static_cast<uint32_t>(type));
    put(m, type, v);
}

void describe(wire::Metric &m, const MetricEntry &entry) {
    wire::PropertySet &set = *m.mutable_properties();
    switch (entry.role) {
    case Role::Setting: {
        const cli::FunctionInfo &f = *entry.function;
        // Several ranges cannot be told as one low and one high, so only a single range is
        // published. Strings are left out because limit yields numbers.
        if (const std::vector<cli::Limits> limits = f.limits(); limits.size() == 1 && entry.type != DataType::String) {
            property(set, "engLow", entry.type, limit(entry.type, limits[0].minimum));
            property(set, "engHigh", entry.type, limit(entry.type, limits[0].maximum));
        }
        if (entry.name.find("Voltage") != std::string::npos)
            property(set, "engUnit", DataType::String, std::string("V"));
        property(set, "Documentation", DataType::String, std::string(meaning(f)));
        if (!f.writable())
            property(set, "readOnly", DataType::Boolean, true);
        if (!f.readable())
            property(set, "writeOnly", DataType::Boolean, true);
        return;
    }
    case Role::Measure:
        // The index counts from 0, so index 0 is described as OUT1.
        property(set, "Documentation", DataType::String, "measurement value of OUT" + std::to_string(entry.index + 1));
        property(set, "readOnly", DataType::Boolean, true);
        return;
    // The text after the last slash names the judgement. Without a slash, rfind gives npos, adding
    // 1 wraps it to 0, and the whole name is used.
    case Role::Judgement:
        property(set, "Documentation", DataType::String,
                 "judgement of OUT" + std::to_string(entry.index + 1) + ": " + entry.name.substr(entry.name.rfind('/') + 1));
        property(set, "readOnly", DataType::Boolean, true);
        return;
    case Role::Refusal:
        property(set, "Documentation", DataType::String,
                 std::string("why the last command was refused, one line per metric; empty when it was taken"));
        property(set, "readOnly", DataType::Boolean, true);
        return;
    }
}

Value commandValue(const wire::Metric &m) {
    if (m.is_null())
        return std::monostate{};
    const uint32_t type = m.datatype();
    switch (m.value_case()) {
    case wire::Metric::kIntValue:
        // The field is unsigned on the wire, so the sign returns only through the 32-bit cast.
        // Other types keep the large positive number.
        if (type >= 1 && type <= 3) // Int8, Int16, Int32
            return static_cast<int64_t>(static_cast<int32_t>(m.int_value()));
        return static_cast<int64_t>(m.int_value());
    case wire::Metric::kLongValue:
        // A plain cast would turn 9223372036854775808 into a negative number. For Int64 the top
        // bit is the sign, so there the cast is right.
        if (type != static_cast<uint32_t>(DataType::Int64) && m.long_value() > std::numeric_limits<int64_t>::max())
            return std::to_string(m.long_value()); // too large for any setting: refused by the setting's own check
        return static_cast<int64_t>(m.long_value());
    case wire::Metric::kFloatValue: return static_cast<double>(m.float_value());
    case wire::Metric::kDoubleValue: return m.double_value();
    case wire::Metric::kBooleanValue: return m.boolean_value();
    case wire::Metric::kStringValue: return m.string_value();
    default: return std::monostate{};
    }
}

} // namespace zds4::gateway::sparkplug
