#pragma once
// A plot of a listing's buffered points: value against point number, drawn
// from at most a minimum and a maximum per pixel column. Mouse and keys move
// the console's plot viewport: the wheel zooms around the cursor (Ctrl: the
// values), a drag zooms to its box, a middle or Shift drag pans, a right click
// zooms out, the arrows pan, + and - zoom, Home shows every point.

#include "console_core/plot_viewport.h"
#include "document.h"

#include <windows.h>

#include <vector>

namespace plot_window {

inline constexpr wchar_t kClassName[] = L"ZDS4Plot";
inline constexpr wchar_t kViewClassName[] = L"ZDS4PlotView";
inline constexpr int kViewId = 0xE900;

bool Register(HINSTANCE instance, HICON icon);
// A window on a document whose listing holds the points.
HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized);

// Draws points sorted by number into a device context, as the window does, the
// part that the viewport has in sight; for the window, its printing and its timing.
void Draw(HDC dc, const RECT& area, const std::vector<ListingPoint>& sorted, const PlotViewport& viewport);

}  // namespace plot_window
