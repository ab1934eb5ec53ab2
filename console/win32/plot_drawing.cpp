/*
 * Gives the plots their common drawing and input steps as functions without state of their own, so
 * each caller passes in the window or device context, the plot area and the mapping from values to
 * pixels.
 */
#include "plot_drawing.h"

#include <algorithm>
#include <vector>

void PaintOffscreen(HWND window, const std::function<void(HDC, const RECT&)>& draw) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HDC memory = CreateCompatibleDC(dc);
    // The size is at least 1 by 1 for an empty client area. The bitmap is made from dc, as one
    // made from the new memory context would be monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    draw(memory, client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(window, &ps);
}

void DrawRuns(HDC dc, const PlotRuns& runs, const std::function<int(double)>& px, const std::function<int(double)>& py) {
    std::vector<POINT> polyline;
    std::size_t start = 0;
    // Each end is one past its run: ends 3 and 4 give a line through points 0 to 2 and a dot at
    // point 3.
    for (const std::size_t end : runs.ends) {
        polyline.clear();
        for (std::size_t i = start; i < end; ++i) {
            polyline.push_back({px(runs.points[i].x), py(runs.points[i].y)});
        }
        if (polyline.size() == 1) {
            Ellipse(dc, polyline[0].x - 2, polyline[0].y - 2, polyline[0].x + 3, polyline[0].y + 3);
        } else if (!polyline.empty()) {
            Polyline(dc, polyline.data(), static_cast<int>(polyline.size()));
        }
        start = end;
    }
}

std::pair<double, double> FractionIn(const RECT& box, POINT at) {
    // Not clamped: with a box from 80 to 480, x 180 gives 0.25 and x 60 gives -0.05.
    return {(at.x - box.left) / std::max(1.0, static_cast<double>(box.right - box.left)),
            (box.bottom - at.y) / std::max(1.0, static_cast<double>(box.bottom - box.top))};
}

void DrawDragBand(HWND window, POINT from, POINT to) {
    HDC dc = GetDC(window);
    // The corners are sorted, so a drag up or to the left works too.
    const RECT band{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    DrawFocusRect(dc, &band);
    ReleaseDC(window, dc);
}

std::optional<PlotKey> PlotKeyOf(WPARAM virtualKey) {
    static constexpr std::pair<WPARAM, PlotKey> kKeys[] = {
        {VK_LEFT, PlotKey::Left},        {VK_RIGHT, PlotKey::Right},         {VK_UP, PlotKey::Up},
        {VK_DOWN, PlotKey::Down},        {VK_ADD, PlotKey::ZoomIn},          {VK_OEM_PLUS, PlotKey::ZoomIn},
        {VK_SUBTRACT, PlotKey::ZoomOut}, {VK_OEM_MINUS, PlotKey::ZoomOut}, {VK_HOME, PlotKey::Reset},
    };
    for (const auto& [code, key] : kKeys) {
        if (code == virtualKey) {
            return key;
        }
    }
    return std::nullopt;
}
