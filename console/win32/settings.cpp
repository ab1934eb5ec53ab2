/*
 * Holds the print preview's page count in memory and mirrors it in a per-user registry value. Load
 * has to run first, since it builds the key path that Save reuses; a new count set in between
 * stays in memory until Save runs.
 */
#include "settings.h"

#include <windows.h>

namespace {

constexpr wchar_t kRegistryKey[] = L"Korveth";
constexpr wchar_t kSection[] = L"Settings";
constexpr wchar_t kPreviewPagesEntry[] = L"PreviewPages";

std::wstring g_sectionPath;
int g_previewPages = 0;

}  // namespace

namespace settings {

void Load(const std::wstring& applicationTitle) {
    g_sectionPath = std::wstring(L"Software\\") + kRegistryKey + L"\\" + applicationTitle + L"\\" + kSection;
    HKEY key = nullptr;
    // Made on first use, as a profile's section is.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, g_sectionPath.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    DWORD value = 0, size = sizeof value, type = 0;
    // A value of another type, or one too large for a DWORD, leaves the count as it was.
    if (RegQueryValueExW(key, kPreviewPagesEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD) {
        g_previewPages = static_cast<int>(value);
    }
    RegCloseKey(key);
}

int PreviewPages() { return g_previewPages; }
void SetPreviewPages(int pages) { g_previewPages = pages; }

void Save() {
    // An empty path means Load has not run, and a count of 0 is not written, so a stored value
    // stays.
    if (g_sectionPath.empty() || g_previewPages == 0) {
        return;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, g_sectionPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        const DWORD value = static_cast<DWORD>(g_previewPages);
        RegSetValueExW(key, kPreviewPagesEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

}  // namespace settings
