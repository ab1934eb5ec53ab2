// UTF-8 and the UTF-16 of the Windows wide-character calls (Windows builds
// only).
#pragma once

#include <windows.h>

#include <string>

namespace zds4::cli::sys {

std::wstring wideOf(const std::string &utf8);
std::string utf8Of(const std::wstring &wide);
// The system's text for an error code of GetLastError().
std::string windowsReason(DWORD error);

} // namespace zds4::cli::sys
