/*
 * Turns measurements, buffered points and times into the JSON text that is published. The payload
 * builders assemble a JSON value and pass it through serialize(), while decimal() makes numbers of
 * the tool's decimal texts.
 */
#include "payloads.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "values.h"

namespace zds4::gateway {

int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// 1500000 gives "1970-01-01T00:00:01.500000Z": whole seconds go through strftime, and the
// remainder is padded to six digits.
std::string isoTime(int64_t micros) {
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%06lldZ", static_cast<long long>(micros % 1000000));
    return text;
}

std::string serialize(const nlohmann::json &j) {
    // The replace handler matters: by default dump() throws on bytes that are not UTF-8.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json decimal(const std::string &text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1.5" becomes a number, while "1.5x" or an empty text stays
    // a string.
    if (ec != std::errc() || end != text.data() + text.size())
        return text;
    return value;
}

nlohmann::json dualOutputs(const cli::FunctionInfo &f, const cli::CallValue &v) {
    nlohmann::json outputs = nlohmann::json::array();
    const std::vector<cli::DualOutput> decoded = cli::decodeDual(f, v);
    for (size_t i = 0; i < decoded.size(); ++i) {
        nlohmann::json o = {{"output", i + 1}, {"value", decimal(decoded[i].value)}};
        // An output without states gets only its number and value, and a state position without a
        // name is skipped.
        for (size_t s = 0; decoded[i].states && s < 6; ++s) {
            if (!cli::kDualStateNames[s])
                continue;
            const char c = decoded[i].states[s];
            // The state '1' becomes the number 1; a character that is no digit is kept as a
            // one-letter string.
            if (c >= '0' && c <= '9')
                o[cli::kDualStateNames[s]] = c - '0';
            else
                o[cli::kDualStateNames[s]] = std::string(1, c);
        }
        outputs.push_back(std::move(o));
    }
    return outputs;
}

std::string measurementPayload(const std::string &serial, uint64_t seq, int64_t micros, const nlohmann::json &outputs) {
    return serialize(nlohmann::json{{"serial", serial}, {"seq", seq}, {"time", isoTime(micros)}, {"time_us", micros}, {"outputs", outputs}});
}

// first is only written into the message: millionths must already point at that point and hold
// count values.
std::string chunkPayload(const ChunkHeader &h, uint64_t first, const int64_t *millionths, size_t count) {
    nlohmann::json values = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i)
        values.push_back(decimal(cli::formatMillionths(millionths[i])));
    return serialize(nlohmann::json{{"serial", h.serial}, {"cycle", h.cycle}, {"output", h.output}, {"form", h.form},
                          {"first", first}, {"count", count}, {"total", h.total}, {"values", std::move(values)}});
}

} // namespace zds4::gateway
