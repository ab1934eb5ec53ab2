// A request on <root>/<serial>/request answered on one open controller:
//   {"op": "get", "function": "HeadSetupMode", "head": 0}
//   {"op": "set", "function": "OutTriggerDelay", "out": 1, "value": 2500}
//   {"op": "buffer", "points": 300, "form": "binary", "out": 0}
// with {"ok": true, "value": ...} or {"ok": false, "error": "<one line>"}; the
// checks and their lines are the zds4 tool's. An "id" is echoed, for clients
// without MQTT 5's correlation data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "buffer_calls.h"
#include "device.h"

namespace zds4::gateway {

struct BufferRequest {
    cli::BufferSettings settings; // the console procedure's, with the points asked for
    cli::Form form = cli::Form::Rapid;
    uint32_t output = 0; // 0 OUT1, 1 OUT2
};

// Runs a buffering cycle and returns its reply value; throws cli::Failure with its one line.
using BufferRunner = std::function<nlohmann::json(const BufferRequest &)>;

std::string answer(const cli::Device &device, std::string_view payload, const BufferRunner &runBuffer);

// {"ok": false, "error": line}, with the request's id when it had one.
std::string errorReply(const std::string &line, const nlohmann::json *id = nullptr);

} // namespace zds4::gateway
