// TEMPORARY stand-in until the call harness's text routines land; replaced at the merge.
#include "pages/text_routines.h"

#include <cstdio>

void AppendEscapedByte(std::string& text, unsigned char byte) {
    switch (byte) {
    case '\n': text += "\\n"; return;
    case '\r': text += "\\r"; return;
    case '\\': text += "\\\\"; return;
    default: break;
    }
    if (byte < 32 || byte == 127 || byte == 255) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        text += hex;
        return;
    }
    text += static_cast<char>(byte);
}

std::string FormatMeasureRecord(const char* record) {
    std::string text;
    for (int i = 0; i < 11; ++i) AppendEscapedByte(text, static_cast<unsigned char>(record[i]));
    return text;
}
