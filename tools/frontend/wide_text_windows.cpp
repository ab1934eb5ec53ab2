/*
 * Converts between UTF-8 and UTF-16 with the Win32 calls and words system errors in UTF-8. Each
 * conversion calls the system twice, first for the length and then to fill a string of that size;
 * a failed first call gives an empty string.
 */
#include "wide_text.h"

namespace zds4::cli::sys {

std::wstring wideOf(const std::string &utf8) {
    // The system call treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string utf8Of(const std::wstring &wide) {
    if (wide.empty())
        return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::string windowsReason(DWORD error) {
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the
    // argument, hence the cast; LocalFree releases it and accepts null after a failure.
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring reason = n > 0 ? std::wstring(text, n) : L"error " + std::to_wstring(error);
    LocalFree(text);
    // The system's texts end in a full stop and a line break.
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.'))
        reason.pop_back();
    return utf8Of(reason);
}

} // namespace zds4::cli::sys
