#include "link/environment_path.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zds4::driver {

#ifdef _WIN32

std::optional<std::string> environmentPath(const char *name) {
    // The C runtime's copy, which _wputenv_s and _putenv_s keep up to date.
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t *value = ::_wgetenv(wideName.c_str());
    if (!value || !*value)
        return std::nullopt;
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return std::nullopt;
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back(); // the terminating zero
    return utf8;
}

std::wstring widePath(const char *utf8) {
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (length <= 1)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

#else

std::optional<std::string> environmentPath(const char *name) {
    const char *value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

#endif

} // namespace zds4::driver
