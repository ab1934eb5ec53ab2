#pragma once
// The core's texts are bytes, each the character of the same code (Latin-1);
// the Win32 face speaks UTF-16. These two are the only crossings.

#include <string>
#include <string_view>

inline std::wstring Widen(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        wide[i] = static_cast<unsigned char>(text[i]);
    }
    return wide;
}

// Characters beyond Latin-1 cannot reach the library's texts: they become '?'.
inline std::string Narrow(std::wstring_view text) {
    std::string narrow(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        narrow[i] = text[i] <= 0xff ? static_cast<char>(text[i]) : '?';
    }
    return narrow;
}
