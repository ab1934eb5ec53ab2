#pragma once
// Files of the console: saves that replace a file whole or leave it as it was,
// and reads of the files that the console's rules let it open.

#include <windows.h>

#include <string>

// Writes bytes beside path and renames them over it. On failure returns false
// and sets reason to the system's words for it.
bool SaveFileAtomically(const std::wstring& path, const std::string& bytes, std::wstring& reason);

// Reads a whole file that the console's file rules let it open (console_core/file_policy.h).
// On failure returns false with the reason, the system's or the rules'.
bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& reason);

// The system's text for an error code, without the trailing line end.
std::wstring SystemReason(DWORD error);

// The last component of a path.
std::wstring FileNameOf(const std::wstring& path);
