/*
 * Escapes backslashes, double quotes and newlines for Python string literals, and prints doubles
 * with the 17 significant digits that an exact round trip needs.
 */
#include "python_text.h"

#include <cstdio>

namespace zds4::python {

std::string quoted(std::string_view text) {
    std::string s = "\"";
    for (const char c : text) {
        if (c == '\n') {
            s += "\\n";
            continue;
        }
        if (c == '\\' || c == '"')
            s += '\\';
        s += c;
    }
    return s + "\"";
}

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace zds4::python
