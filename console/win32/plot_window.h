#pragma once
// A plot of a listing's buffered points: value against point number, drawn
// from at most a minimum and a maximum per pixel column. The wheel zooms the
// point axis around the cursor, the arrow keys pan, Home shows every point.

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

// Draws points sorted by number into a device context, as the window does; for the window and its timing.
void Draw(HDC dc, const RECT& area, const std::vector<ListingPoint>& sorted, double from, double to);

}  // namespace plot_window
