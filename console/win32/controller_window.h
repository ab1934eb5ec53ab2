#pragma once
// The "Controller" window: an MDI child holding tab control 1001 with the
// nineteen pages behind its tabs, one shown at a time.

#include "document.h"

#include <windows.h>

namespace controller_window {

inline constexpr wchar_t kClassName[] = L"ZDS4Controller";
inline constexpr int kTabControlId = 1001;

bool Register(HINSTANCE instance, HICON icon);
HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized);

// The page behind a tab (0 to 18), or null.
HWND Page(HWND controller, int tab);

}  // namespace controller_window
