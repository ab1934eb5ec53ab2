/*
 * Turns reals and raw record bytes into printable text. FormatMeasureRecord sends its bytes one by
 * one through AppendEscapedByte, which appends to the caller's string; FormatReal stands apart.
 */
#include "pages/text_routines.h"

#include <charconv>
#include <cstdio>
#include <vector>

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
        // decimals is a minimum: with 2, 1.5 becomes "1.50" while 1.23456 keeps its five decimals,
        // as zeros are cut no further than the last other digit.
        const size_t cut = point + static_cast<size_t>(decimals) + 1;
        if (cut < text.size()) {
            const size_t last = text.find_last_not_of('0');
            text.erase(last < cut ? cut : last + 1);
        }
    }
    // With decimals 0, 2.0 has been cut to "2." and loses its point here.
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
    // Reads eleven bytes without stopping at a null, which comes out as \x00, so record must point
    // to at least that many.
    for (int i = 0; i < 11; ++i) {
        AppendEscapedByte(text, static_cast<unsigned char>(record[i]));
    }
    return text;
}
