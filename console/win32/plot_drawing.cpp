#include "plot_drawing.h"

#include <algorithm>
#include <vector>

void PaintOffscreen(HWND window, const std::function<void(HDC, const RECT&)>& draw) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HDC memory = CreateCompatibleDC(dc);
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
