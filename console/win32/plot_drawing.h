#pragma once
// What the console's plots draw alike: a window painted off screen and put up
// at once (no flicker at twenty updates a second or while panning), and the
// runs of a decimated line, a point alone between two gaps as a dot.

#include "console_core/plot_decimation.h"
#include "console_core/plot_viewport.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <utility>

// Paints the window through draw(dc, client area) into a bitmap, then onto the window.
void PaintOffscreen(HWND window, const std::function<void(HDC, const RECT&)>& draw);

// Draws the runs with the pen selected, mapping each point with px and py.
void DrawRuns(HDC dc, const PlotRuns& runs, const std::function<int(double)>& px, const std::function<int(double)>& py);

// Where a client point lies in a plot area: 0 at the left and bottom, 1 at the right and top.
std::pair<double, double> FractionIn(const RECT& box, POINT at);

// The rubber band of a box zoom between two client points; drawn twice, it is gone.
void DrawDragBand(HWND window, POINT from, POINT to);

// The plots' key for a virtual key, if it is one (arrows, + and -, Home).
std::optional<PlotKey> PlotKeyOf(WPARAM virtualKey);
