#pragma once
// The common Open and Save As dialogs, and a save that tells the operator why it failed.

#include <windows.h>

#include <string>

inline constexpr wchar_t kAllFilesFilter[] = L"All Files (*.*)\0*.*\0";
inline constexpr wchar_t kCsvFilter[] = L"CSV files (*.csv)\0*.csv\0All Files (*.*)\0*.*\0";

// A file name to open, or empty when the operator cancels.
std::wstring AskOpenName(HWND owner);
// A file name to save under (the suggestion cleaned of what a name cannot hold), or empty.
std::wstring AskSaveName(HWND owner, const std::wstring& suggestion, const wchar_t* filter = kAllFilesFilter,
                         const wchar_t* extension = nullptr);
// Saves atomically; on failure shows "Failed to save the file NAME: REASON." and returns false.
bool SaveReportingFailure(HWND owner, const std::wstring& path, const std::string& bytes);
