#include "link/recording_format.h"

#include "protocol/frame_codec.h"

#include <charconv>

namespace zds4::driver::recording {

std::string quoted(std::string_view bytes) {
    // Sized for the worst case (every byte \xNN) and cut to fit: a recorded binary upload is
    // mostly escapes, and this runs on every exchange while recording.
    std::string s(bytes.size() * 4 + 2, '\0');
    char *out = s.data();
    *out++ = '"';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char escape = 0;
        switch (b) {
        case '\r': escape = 'r'; break;
        case '\n': escape = 'n'; break;
        case '\t': escape = 't'; break;
        case '\\': escape = '\\'; break;
        case '"': escape = '"'; break;
        default:
            if (b >= 0x20 && b < 0x7F) {
                *out++ = c;
                continue;
            }
            *out++ = '\\';
            *out++ = 'x';
            frame::hexDigits(b, out);
            out += 2;
            continue;
        }
        *out++ = '\\';
        *out++ = escape;
    }
    *out++ = '"';
    s.resize(static_cast<std::size_t>(out - s.data()));
    return s;
}

namespace {

// Numbers with "." whatever the process locale, which printf and strtod follow.
std::string fixed(double v, int decimals) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::string("0");
}

std::string milliseconds(double ms) { return fixed(ms, 3); }

// Times are seconds since the recording began or milliseconds of one exchange: finite, from 0,
// and below a year, so that a replay's clock arithmetic can neither overflow nor go backwards.
constexpr double kLongestTime = 366.0 * 24 * 3600 * 1000;

bool number(std::string_view text, double &out) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !(v >= 0 && v <= kLongestTime))
        return false;
    out = v;
    return true;
}

bool status(std::string_view text, uint32_t &out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

} // namespace

std::optional<std::string> unquoted(std::string_view text, std::size_t &at) {
    if (at >= text.size() || text[at] != '"')
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            at = i + 1;
            return bytes;
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'r': bytes += '\r'; break;
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case '\\': bytes += '\\'; break;
        case '"': bytes += '"'; break;
        case 'x': {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = frame::hexValue(static_cast<uint8_t>(text[i + 1])),
                      low = frame::hexValue(static_cast<uint8_t>(text[i + 2]));
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string formatEvent(const Event &e) {
    bool plain = !e.serial.empty() && e.serial[0] != '"';
    for (const char c : e.serial)
        plain = plain && c > ' ' && c < 0x7F && c != '=';
    std::string line = fixed(e.seconds, 6) + " " + (plain ? e.serial : quoted(e.serial)) + " " + e.kind;
    if (e.kind != "exchange")
        return line + " status=" + std::to_string(e.status) + "\n";
    line += " request=" + quoted(e.request) + " write=" + std::to_string(e.writeStatus) + " reply=" + quoted(e.reply) +
            " read=" + std::to_string(e.readStatus) + " write_ms=" + milliseconds(e.writeMs);
    if (e.firstMs)
        line += " first_ms=" + milliseconds(*e.firstMs);
    if (e.lastMs)
        line += " last_ms=" + milliseconds(*e.lastMs);
    return line + " waited_ms=" + milliseconds(e.waitedMs) + "\n";
}

std::optional<Event> parseEvent(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.empty() || line[0] == '#')
        return std::nullopt;
    Event e;
    std::size_t at = 0;
    auto word = [&]() -> std::string_view {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '=')
            ++at;
        return line.substr(start, at - start);
    };
    if (!number(word(), e.seconds))
        return std::nullopt;
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (at < line.size() && line[at] == '"') {
        auto serial = unquoted(line, at);
        if (!serial)
            return std::nullopt;
        e.serial = std::move(*serial);
    } else {
        e.serial = std::string(word());
    }
    e.kind = std::string(word());
    if (e.serial.empty() || (e.kind != "open" && e.kind != "close" && e.kind != "exchange"))
        return std::nullopt;
    while (true) {
        const std::string_view key = word();
        if (key.empty())
            break;
        if (at >= line.size() || line[at] != '=')
            return std::nullopt;
        ++at;
        if (key == "request" || key == "reply") {
            auto bytes = unquoted(line, at);
            if (!bytes)
                return std::nullopt;
            (key == "request" ? e.request : e.reply) = std::move(*bytes);
            continue;
        }
        const std::string_view value = word();
        double ms = 0;
        bool ok = true;
        if (key == "status")
            ok = status(value, e.status);
        else if (key == "write")
            ok = status(value, e.writeStatus);
        else if (key == "read")
            ok = status(value, e.readStatus);
        else if (key == "write_ms")
            ok = number(value, e.writeMs);
        else if (key == "waited_ms")
            ok = number(value, e.waitedMs);
        else if (key == "first_ms" && (ok = number(value, ms)))
            e.firstMs = ms;
        else if (key == "last_ms" && (ok = number(value, ms)))
            e.lastMs = ms;
        // Keys of a later format are passed over, so that old readers still replay what they know.
        if (!ok)
            return std::nullopt;
    }
    return e;
}

} // namespace zds4::driver::recording
