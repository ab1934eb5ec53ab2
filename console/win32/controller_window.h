#pragma once
// The "Controller" window: an MDI child holding tab control 1001 with the
// nineteen pages behind its tabs, one shown at a time. It opens as large as
// its form where the frame allows, and scrolls the form when it is smaller.

#include "document.h"

#include <windows.h>

namespace controller_window {

inline constexpr wchar_t kClassName[] = L"ZDS4Controller";
inline constexpr int kTabControlId = 1001;

bool Register(HINSTANCE instance, HICON icon);
HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized);

// The page behind a tab (0 to 18), or null.
HWND Page(HWND controller, int tab);

// The window size that shows the whole form (pixels, caption and borders included).
SIZE DefaultSize(HWND controller);

// Scrolls the form so that a control of it (the one with the focus, say) is in sight whole.
void ScrollIntoView(HWND controller, HWND control);

}  // namespace controller_window
