/*
 * Splits the text of the trace channel into lines with their reasons, and takes a line apart again
 * by the printf format that made it. traceLines matches bracketed codes against kTraceReasons; a
 * line's text and traceText of its reason can then go to traceFields, which cuts out the values
 * between the format's literal texts. The views in both results point into the caller's text,
 * which must outlive them.
 */
#include "protocol/trace_reasons.h"

#include <cstring>
#include <string>

namespace zds4::protocol {
namespace {

TraceReason reasonOfCode(std::string_view code) {
    for (const TraceReasonRow &row : kTraceReasons)
        if (row.reason != TraceReason::None && code == row.code)
            return row.reason;
    return TraceReason::None;
}

// The literal texts of a format between its conversions ("%%" read as "%").
std::vector<std::string> literals(std::string_view format) {
    // Starting with one part makes n conversions give n + 1 parts, empty ones included: "%s()"
    // gives "" and "()".
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            parts.back() += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            parts.back() += '%';
            ++i;
            continue;
        }
        // Flags, width, precision and length up to the conversion's letter.
        ++i;
        while (i < format.size() && std::strchr("-+ #0123456789.*hlLzjt", format[i]))
            ++i;
        parts.emplace_back();
    }
    return parts;
}

} // namespace

std::vector<TraceLine> traceLines(std::string_view channel) {
    std::vector<TraceLine> lines;
    for (std::size_t end = channel.find('\n'); end != std::string_view::npos; end = channel.find('\n')) {
        std::string_view line = channel.substr(0, end);
        channel.remove_prefix(end + 1);
        TraceReason reason = TraceReason::None;
        // A code without a row stays in the text, brackets included, and the reason is None.
        if (const std::size_t close = line.find("] "); !line.empty() && line[0] == '[' && close != std::string_view::npos)
            if ((reason = reasonOfCode(line.substr(1, close - 1))) != TraceReason::None)
                line.remove_prefix(close + 2);
        lines.push_back({reason, line});
    }
    return lines;
}

std::vector<std::string_view> traceFields(const char *format, std::string_view line) {
    if (!format)
        return {};
    std::string_view shape(format);
    if (!shape.empty() && shape.back() == '\n')
        shape.remove_suffix(1);
    const std::vector<std::string> parts = literals(shape);
    if (line.substr(0, parts[0].size()) != parts[0])
        return {};
    std::size_t at = parts[0].size();
    std::vector<std::string_view> fields;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const std::string &next = parts[k];
        std::size_t end;
        if (k + 1 == parts.size()) {
            // The size test keeps the subtraction from wrapping and the last field from ending
            // before it starts.
            if (line.size() < at + next.size() || line.substr(line.size() - next.size()) != next)
                return {};
            end = line.size() - next.size();
        } else if ((end = line.find(next, at)) == std::string_view::npos) {
            return {};
        }
        fields.push_back(line.substr(at, end - at));
        at = end + next.size();
    }
    return fields;
}

} // namespace zds4::protocol
