#include "link/recording_format.h"

#include "protocol/frame_codec.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace zds4::driver::recording {

namespace {

bool escaped(unsigned char b) { return b < 0x20 || b >= 0x7F || b == '\\' || b == '"'; }

// Where the run of plain characters from `at` ends: eight bytes at a time while none of them
// needs an escape (the classic has-zero-byte test on each byte compared), then one at a time.
std::size_t plainRun(std::string_view bytes, std::size_t at) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    const auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    while (at + 8 <= bytes.size()) {
        uint64_t v = 0;
        std::memcpy(&v, bytes.data() + at, 8);
        const uint64_t special = (v & kHigh) | ((v - 0x20 * kOnes) & ~v & kHigh) | hasZero(v ^ (0x7F * kOnes)) |
                                 hasZero(v ^ ('\\' * kOnes)) | hasZero(v ^ ('"' * kOnes));
        if (special)
            break;
        at += 8;
    }
    while (at < bytes.size() && !escaped(static_cast<unsigned char>(bytes[at])))
        ++at;
    return at;
}

} // namespace

// Every byte's escape as \xNN, made once from the frame codec's digits.
struct HexEscapes {
    HexEscapes() {
        for (int b = 0; b < 256; ++b) {
            text[b][0] = '\\';
            text[b][1] = 'x';
            frame::hexDigits(static_cast<uint8_t>(b), &text[b][2]);
        }
    }
    char text[256][4];
};

void appendQuoted(std::string &out, std::string_view bytes) {
    // This runs on every exchange while recording, over replies of up to megabytes: long runs
    // of plain characters are copied whole, everything else gathered in a small buffer.
    static const HexEscapes hex;
    constexpr std::size_t kLongRun = 32;
    out += '"';
    char buffer[1024];
    std::size_t held = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!escaped(b)) {
            const std::size_t end = plainRun(bytes, i), length = end - i;
            if (length >= kLongRun || held + length > sizeof buffer) {
                out.append(buffer, held);
                held = 0;
            }
            if (length >= kLongRun) {
                out.append(bytes.data() + i, length);
            } else {
                std::memcpy(buffer + held, bytes.data() + i, length);
                held += length;
            }
            i = end;
            continue;
        }
        if (held + 4 > sizeof buffer) {
            out.append(buffer, held);
            held = 0;
        }
        char *to = buffer + held;
        char two = 0;
        switch (b) {
        case '\r': two = 'r'; break;
        case '\n': two = 'n'; break;
        case '\t': two = 't'; break;
        case '\\': two = '\\'; break;
        case '"': two = '"'; break;
        default: break;
        }
        if (two) {
            to[0] = '\\';
            to[1] = two;
            held += 2;
        } else {
            std::memcpy(to, hex.text[b], 4);
            held += 4;
        }
        ++i;
    }
    out.append(buffer, held);
    out += '"';
}

std::string quoted(std::string_view bytes) {
    std::string s;
    s.reserve(bytes.size() + 2);
    appendQuoted(s, bytes);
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
    std::string line;
    // One buffer for the whole line: a reply of megabytes is copied once, not once per concatenation.
    line.reserve(160 + e.serial.size() + e.request.size() + e.reply.size() + e.reply.size() / 2);
    line += fixed(e.seconds, 6);
    line += ' ';
    if (plain)
        line += e.serial;
    else
        appendQuoted(line, e.serial);
    line += ' ';
    line += e.kind;
    if (e.kind != "exchange") {
        line += " status=";
        line += std::to_string(e.status);
        line += '\n';
        return line;
    }
    line += " request=";
    appendQuoted(line, e.request);
    line += " write=";
    line += std::to_string(e.writeStatus);
    line += " reply=";
    appendQuoted(line, e.reply);
    line += " read=";
    line += std::to_string(e.readStatus);
    line += " write_ms=";
    line += milliseconds(e.writeMs);
    if (e.firstMs) {
        line += " first_ms=";
        line += milliseconds(*e.firstMs);
    }
    if (e.lastMs) {
        line += " last_ms=";
        line += milliseconds(*e.lastMs);
    }
    line += " waited_ms=";
    line += milliseconds(e.waitedMs);
    line += '\n';
    return line;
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
