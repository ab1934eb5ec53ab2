/*
 * Answers one JSON request against an open device. answer() checks size and nesting, parses, and
 * passes the request by its "op" to getOrSet() or buffer(). Both check the fields before they
 * touch the device, and report what is wrong by throwing cli::Failure, which answer() turns into
 * an error reply. A request's "id" is echoed in success and error replies alike once the JSON has
 * been parsed.
 */
#include "requests.h"

#include <set>

#include "calls.h"
#include "errors.h"
#include "payloads.h"
#include "request_limits.h"

namespace zds4::gateway {
namespace {

using nlohmann::json;

// Being noreturn, it lets a function that returns a value end in a call to it.
[[noreturn]] void bad(const std::string &why) { throw cli::Failure(cli::kExitUsage, "zds4-gateway: " + why); }

// A value of the request in an error line: as JSON, cut after a few dozen characters.
std::string shownJson(const json &v) {
    // The cut counts bytes and may split a UTF-8 character; serialize() in errorReply() replaces
    // the broken rest.
    std::string text = serialize(v);
    if (text.size() > kMaxNameLength)
        text = text.substr(0, kMaxNameLength) + "...";
    return text;
}

// Names and values are short printable texts; a longer one is refused before any search
// ("did you mean" costs time in the length), a control character before it can cut a line.
const std::string &shortText(const std::string &text, const char *name) {
    if (text.size() > kMaxNameLength)
        bad(std::string("\"") + name + "\" is " + std::to_string(text.size()) + " bytes long; at most " +
            std::to_string(kMaxNameLength) + " are taken");
    // The cast keeps UTF-8 text legal: where char is signed, bytes from 0x80 up are negative and
    // would pass for control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            bad(std::string("\"") + name + "\" holds a control character: " + shown(text));
    return text;
}

// "op" and "id" are allowed in each request. A misspelt field is thus reported instead of being
// silently ignored.
void onlyFields(const json &request, std::initializer_list<const char *> allowed) {
    const std::set<std::string> names(allowed.begin(), allowed.end());
    for (const auto &[key, value] : request.items())
        if (key != "op" && key != "id" && !names.count(key))
            bad("the request has an unknown field " + shown(key));
}

// An absent field gives nullopt, which callers can tell from an explicit 0.
std::optional<uint32_t> index(const json &request, const char *name) {
    const auto it = request.find(name);
    if (it == request.end())
        return std::nullopt;
    // The parser stores only whole numbers without a sign as unsigned, so -1 and 1.0 are both
    // refused.
    if (!it->is_number_unsigned())
        bad(std::string("\"") + name + "\" must be a whole number from 0, not " + shownJson(*it));
    // Read in 64 bits so that the range can be checked before narrowing: 4294967296 would
    // otherwise become 0.
    const uint64_t n = it->get<uint64_t>();
    if (n > UINT32_MAX)
        bad(std::string("\"") + name + "\" is too large: " + shownJson(*it));
    return static_cast<uint32_t>(n);
}

// The result refers to the string inside request and is valid only as long as request is.
const std::string &text(const json &request, const char *name) {
    const auto it = request.find(name);
    if (it == request.end())
        bad(std::string("the request has no \"") + name + "\"");
    if (!it->is_string())
        bad(std::string("\"") + name + "\" must be a string, not " + shownJson(*it));
    return shortText(it->get_ref<const std::string &>(), name);
}

// A value as the tool's command line would have it: numbers as written, the memory copy's
// three bytes from an array or from "S,D,C".
std::string valueArgument(const json &v) {
    if (v.is_string())
        return shortText(v.get_ref<const std::string &>(), "value");
    if (v.is_array()) {
        std::string joined;
        for (const json &e : v) {
            if (!joined.empty())
                joined += ',';
            // Both [1,2,3] and ["1","2","3"] become "1,2,3": strings are joined without their
            // quotes. The length limit then applies to the joined text.
            joined += e.is_string() ? e.get<std::string>() : serialize(e);
        }
        return shortText(joined, "value");
    }
    if (v.is_number())
        return serialize(v);
    bad("\"value\" must be a number, not " + shownJson(v));
}

json valueJson(const cli::FunctionInfo &f, const cli::CallValue &v) {
    switch (f.engine) {
    case cli::Engine::Integer: return v.integer;
    case cli::Engine::Long: return v.longValue;
    case cli::Engine::Real: return decimal(cli::valueText(f, v));
    case cli::Engine::Dual: return dualOutputs(f, v);
    }
    return nullptr;
}

// The index goes back under the field name the request uses for it, and is left out for a function
// that has none.
json indexed(const cli::FunctionInfo &f, uint32_t i, json value) {
    json reply = {{"ok", true}, {"function", f.name}};
    if (f.index() != cli::IndexKind::None)
        reply[f.index() == cli::IndexKind::Head ? "head" : "out"] = i;
    reply["value"] = std::move(value);
    return reply;
}

// A head or output index where the function takes the other, or none: said in the request's own
// field names, before the tool's checks (which name its options) see it.
void requireIndexFields(const cli::FunctionInfo &f, const json &request) {
    // Only the presence of the fields counts here; index() checks their values afterwards.
    const bool head = request.contains("head"), out = request.contains("out");
    const std::string name(f.name);
    switch (f.index()) {
    case cli::IndexKind::None:
        if (head || out)
            bad(name + " takes neither \"head\" nor \"out\"");
        return;
    case cli::IndexKind::Head:
        if (out)
            bad(name + " takes \"head\", not \"out\"");
        return;
    case cli::IndexKind::Out:
        if (head)
            bad(name + " takes \"out\", not \"head\"");
        return;
    }
}

json getOrSet(const cli::Device &device, const json &request, bool set) {
    if (set)
        onlyFields(request, {"function", "head", "out", "value"});
    else
        onlyFields(request, {"function", "head", "out"});
    const cli::FunctionInfo &f = cli::lookUp(text(request, "function"));
    requireIndexFields(f, request);
    // At most one of the two is set by now, as requireIndexFields() has refused the field that
    // does not fit.
    const uint32_t i = cli::chooseIndex(f, {index(request, "head"), index(request, "out")});
    if (!set) {
        cli::requireReadable(f);
        return indexed(f, i, valueJson(f, cli::readSetting(device, f, i)));
    }
    // Field, index, access and value are all checked before writeSetting(), so a request refused
    // by these checks changes nothing on the device.
    cli::requireWritable(f);
    const auto value = request.find("value");
    if (value == request.end())
        bad("the request has no \"value\"");
    cli::CallValue v;
    cli::parseValue(f, valueArgument(*value), v);
    cli::writeSetting(device, f, i, v);
    // The three bytes are answered as an array, which valueJson() does not do, since it goes by
    // the engine alone. In both cases the reply shows the value as parsed, not one read back.
    if (f.kind == cli::Kind::MemCopy)
        return indexed(f, i, json::array({v.memCopy[0], v.memCopy[1], v.memCopy[2]}));
    return indexed(f, i, valueJson(f, v));
}

json buffer(const json &request, const BufferRunner &runBuffer) {
    onlyFields(request, {"points", "form", "out"});
    BufferRequest r;
    // The slot is found by its function name, so the order of the settings table does not matter.
    // Without "points" the default of BufferRequest stays.
    if (const auto points = index(request, "points"))
        for (size_t i = 0; i < facts::kBufferingSettings.size(); ++i)
            if (std::string_view(facts::kBufferingSettings[i].function) == "ZDS4_BufferStoreNum")
                r.settings.values[i] = *points;
    if (request.contains("form")) {
        const std::string &form = text(request, "form");
        bool known = false;
        // The names come from formName(), so a request uses the same spelling as the tool.
        for (const cli::Form f : {cli::Form::Normal, cli::Form::Binary, cli::Form::Rapid})
            if (form == cli::formName(f)) {
                r.form = f;
                known = true;
            }
        if (!known)
            bad("\"form\" is normal, binary or rapid, not " + shown(form));
    }
    if (const auto out = index(request, "out")) {
        // "out" counts from 0 here, while the published payloads number the outputs from 1.
        if (*out > 1)
            bad("\"out\" is 0 (OUT1) or 1 (OUT2), not " + std::to_string(*out));
        r.output = *out;
    }
    return {{"ok", true}, {"value", runBuffer(r)}};
}

} // namespace

// id may be null, and the reply then has no "id" field.
std::string errorReply(const std::string &line, const json *id) {
    json reply = {{"ok", false}, {"error", line}};
    if (id)
        reply["id"] = *id;
    return serialize(reply);
}

std::string answer(const cli::Device &device, std::string_view payload, const BufferRunner &runBuffer) {
    if (const std::optional<std::string> why = oversized(payload))
        return errorReply("zds4-gateway: " + *why);
    // With exceptions turned off, malformed text gives a discarded value, which is tested next.
    const json request = json::parse(payload, nullptr, false);
    if (request.is_discarded())
        return errorReply("zds4-gateway: the request is not JSON");
    // Looked up before any field is checked, so that the error replies below can carry it. It
    // points into request, which is declared outside the try block and so still exists in the
    // handler.
    const json *id = request.is_object() && request.contains("id") ? &request.at("id") : nullptr;
    try {
        // text() and the other field helpers look up members by name, so anything but an object
        // has to be refused first.
        if (!request.is_object())
            bad("the request must be a JSON object such as {\"op\": \"get\", \"function\": \"HeadSetupMode\"}");
        const std::string &op = text(request, "op");
        json reply;
        if (op == "get" || op == "set")
            reply = getOrSet(device, request, op == "set");
        else if (op == "buffer")
            reply = buffer(request, runBuffer);
        else
            bad("unknown op " + shown(op) + " (get, set or buffer)");
        if (id)
            reply["id"] = *id;
        return serialize(reply);
    } catch (const cli::Failure &f) {
        return errorReply(f.what(), id);
    }
}

} // namespace zds4::gateway
