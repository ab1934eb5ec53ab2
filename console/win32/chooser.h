#pragma once
// The "New" chooser: which kind of document "New creation" makes.

#include <windows.h>

#include <string>
#include <vector>

// The index of the chosen kind, or -1 when the operator cancels.
int ChooseDocumentKind(HWND owner, const std::vector<std::wstring>& kinds);

// Control ids of the chooser, for tests.
inline constexpr int kChooserListId = 100;
