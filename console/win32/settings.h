#pragma once
// The console's profile settings, under HKEY_CURRENT_USER\Software\Korveth\<application title>.

#include <string>

namespace settings {

// Opens (and makes) the key; only the print preview's page count is read.
void Load(const std::wstring& applicationTitle);
int PreviewPages();
void SetPreviewPages(int pages);
// Writes what changed, as the program ends.
void Save();

}  // namespace settings
