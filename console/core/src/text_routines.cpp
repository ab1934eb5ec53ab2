#include "console_core/text_routines.h"

#include "zds4_facts/point_widths.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

using zds4::facts::kMeasurementTextBytes;
using zds4::facts::kRapidPointBytes;

}  // namespace

std::string FormatReal(double value, int decimals) {
    // "%.10f" in full, however long, but with "." rather than the locale's mark.
    std::vector<char> digits(400);
    auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed, 10);
    if (error != std::errc()) {
        return {};
    }
    std::string text(digits.data(), end);
    if (const auto point = text.find('.'); point != std::string::npos) {
        const size_t cut = point + static_cast<size_t>(decimals) + 1;
        if (cut < text.size()) {
            const size_t last = text.find_last_not_of('0');
            text.erase(last < cut ? cut : last + 1);
        }
    }
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

void AppendEscapedByte(std::string& text, unsigned char byte) {
    switch (byte) {
    case '\n':
        text += "\\n";
        return;
    case '\r':
        text += "\\r";
        return;
    case '\\':
        text += "\\\\";
        return;
    default:
        break;
    }
    if (byte < 32 || byte == 127 || byte == 255) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        text += escaped;
        return;
    }
    text += static_cast<char>(byte);
}

std::string FormatMeasureRecord(const char* record) {
    std::string text;
    for (size_t i = 0; i < kMeasurementTextBytes; ++i) {
        AppendEscapedByte(text, static_cast<unsigned char>(record[i]));
    }
    return text;
}

std::string FormatRapidRecord(const char* text) {
    std::string formatted;
    for (size_t i = 0; i < kRapidPointBytes; ++i) {
        AppendEscapedByte(formatted, static_cast<unsigned char>(text[i]));
    }
    return formatted;
}

std::string FormatBinaryValue(int32_t value) {
    // The same digits as "%+011.6f" of value x 0.000001: an int32 in
    // millionths is far inside a double's precision, so the six decimals are
    // the integer's own last six digits.
    const int64_t wide = value;
    const uint64_t magnitude = static_cast<uint64_t>(wide < 0 ? -wide : wide);
    char integer[8];
    const auto integerEnd = std::to_chars(integer, integer + sizeof integer, magnitude / 1000000).ptr;
    const auto integerDigits = static_cast<size_t>(integerEnd - integer);
    char decimals[6];
    uint64_t rest = magnitude % 1000000;
    for (int i = 5; i >= 0; --i, rest /= 10) {
        decimals[i] = static_cast<char>('0' + rest % 10);
    }
    std::string text(1, value < 0 ? '-' : '+');
    text.append(integerDigits < 3 ? 3 - integerDigits : 0, '0');
    text.append(integer, integerEnd);
    text += '.';
    text.append(decimals, sizeof decimals);
    return text;
}
