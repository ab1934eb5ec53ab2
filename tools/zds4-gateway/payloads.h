// The JSON the gateway publishes: a measurement, a message of buffered points
// and the gateway's status. One place, so that the topics' formats are stated once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calls.h"

namespace zds4::gateway {

// Microseconds since the epoch (system clock): what a subscriber on another PC can compare.
int64_t nowMicros();
// "2026-12-31T12:00:00.123456Z"
std::string isoTime(int64_t micros);

// j as compact JSON text; bytes that are no UTF-8 (a controller's garbled text) become U+FFFD.
std::string serialize(const nlohmann::json &j);

// A decimal text the tool wrote ("-0.250000") as a JSON number; the text itself when it is none.
nlohmann::json decimal(const std::string &text);

// Both outputs of a dual read: [{"output": 1, "value": ..., "strobe": 1, "high": 0, ...}, ...]
nlohmann::json dualOutputs(const cli::FunctionInfo &f, const cli::CallValue &v);

// {"serial", "seq", "time", "time_us", "outputs"}
std::string measurementPayload(const std::string &serial, uint64_t seq, int64_t micros, const nlohmann::json &outputs);

struct ChunkHeader {
    const std::string &serial;
    int64_t cycle;      // the cycle's id: its start in microseconds since the epoch
    uint32_t output;    // 1 or 2
    const char *form;
    uint64_t total;     // points of the cycle
};
// {"serial", "cycle", "output", "form", "first", "count", "total", "values"}: points first..first+count-1.
std::string chunkPayload(const ChunkHeader &h, uint64_t first, const int64_t *millionths, size_t count);

} // namespace zds4::gateway
