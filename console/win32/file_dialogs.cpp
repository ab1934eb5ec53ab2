#include "file_dialogs.h"

#include "file_io.h"

#include <commdlg.h>

#include <cwchar>

namespace {

std::wstring Ask(HWND owner, const std::wstring& suggestion, const wchar_t* filter, const wchar_t* extension, bool save) {
    wchar_t name[MAX_PATH] = L"";
    wcsncpy(name, suggestion.c_str(), MAX_PATH - 1);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = name;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = extension;
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    return chosen ? std::wstring(name) : std::wstring();
}

}  // namespace

std::wstring AskOpenName(HWND owner) { return Ask(owner, L"", kAllFilesFilter, nullptr, false); }

std::wstring AskSaveName(HWND owner, const std::wstring& suggestion, const wchar_t* filter, const wchar_t* extension) {
    std::wstring name = suggestion;
    // A title (a listing's first line) may hold characters a file name cannot; a path is kept as it is.
    if (FileNameOf(name) == name) {
        for (wchar_t& c : name) {
            if (std::wcschr(L"\\/:*?\"<>|\t", c)) {
                c = L'_';
            }
        }
    }
    return Ask(owner, name, filter, extension, true);
}

bool SaveReportingFailure(HWND owner, const std::wstring& path, const std::string& bytes) {
    std::wstring reason;
    if (SaveFileAtomically(path, bytes, reason)) {
        return true;
    }
    MessageBoxW(owner, FileMessage(res::FileText::SaveFailed, {FileNameOf(path), reason}).c_str(), L"ZDS4_DLL_SAMPLE",
                MB_OK | MB_ICONEXCLAMATION);
    return false;
}
