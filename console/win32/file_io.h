#pragma once
// Files of the console: saves that replace a file whole or leave it as it was,
// and reads of regular files only, up to a bound well above any listing.

#include <windows.h>

#include <initializer_list>
#include <string>

#include "res/resources.h"

// The largest file the console opens, as the Qt face: far above any listing
// (99 999 points are about 3.3 MB), far below what would exhaust the memory.
inline constexpr unsigned long long kMaxOpenBytes = 256ull << 20;

// Writes bytes beside path and renames them over it. On failure returns false
// and sets reason to the system's words for it.
bool SaveFileAtomically(const std::wstring& path, const std::string& bytes, std::wstring& reason);

// Reads a whole regular file of at most kMaxOpenBytes. On failure returns false with the reason.
bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& reason);

// The system's text for an error code, without the trailing line end.
std::wstring SystemReason(DWORD error);

// The last component of a path.
std::wstring FileNameOf(const std::wstring& path);

// A text of the file commands with "%1", "%2", ... replaced by the values in order.
std::wstring FileMessage(res::FileText text, std::initializer_list<std::wstring> values = {});
