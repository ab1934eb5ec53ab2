#pragma once
// What the console's plots draw alike: a window painted off screen and put up
// at once (no flicker at twenty updates a second or while panning), and the
// runs of a decimated line, a point alone between two gaps as a dot.

#include "console_core/plot_decimation.h"

#include <windows.h>

#include <functional>

// Paints the window through draw(dc, client area) into a bitmap, then onto the window.
void PaintOffscreen(HWND window, const std::function<void(HDC, const RECT&)>& draw);

// Draws the runs with the pen selected, mapping each point with px and py.
void DrawRuns(HDC dc, const PlotRuns& runs, const std::function<int(double)>& px, const std::function<int(double)>& py);
