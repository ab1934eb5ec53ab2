// Between our values and the Sparkplug B payload on the wire (protobuf):
// values by datatype, the properties a host shows beside a metric, and the
// value a command carries.
#pragma once

#include <cstdint>

#include "sparkplug_metrics.h"
#include "sparkplug_b.pb.h"

namespace zds4::gateway::sparkplug {

// Milliseconds since the epoch (UTC), the payloads' and metrics' timestamps.
uint64_t nowMs();

// Sets the metric's datatype and value; a null value is is_null.
void setValue(wire::Metric &m, DataType type, const Value &v);
// The properties of a device metric in its birth: limits (engLow, engHigh), unit (engUnit),
// what it is (Documentation) and its direction (readOnly, writeOnly).
void describe(wire::Metric &m, const MetricEntry &entry);
// The value a command's metric carries, read by the datatype it gives; null when it carries none.
Value commandValue(const wire::Metric &m);

} // namespace zds4::gateway::sparkplug
