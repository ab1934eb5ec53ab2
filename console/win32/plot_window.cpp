#include "plot_window.h"

#include "app_messages.h"
#include "console_core/plot_decimation.h"
#include "console_core/points_csv.h"
#include "res/resource.h"
#include "file_dialogs.h"
#include "latin1.h"
#include "mdi_child.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kMarginLeft = 80, kMarginRight = 16, kMarginTop = 16, kMarginBottom = 40;

struct Plot {
    DocumentRef document;
    std::vector<ListingPoint> sorted;  // by number
    double from = 0, to = 1;           // the point axis in sight
};

Plot* Get(HWND view) { return reinterpret_cast<Plot*>(GetWindowLongPtrW(view, GWLP_USERDATA)); }

void ShowAll(Plot& p) {
    if (p.sorted.empty()) {
        p.from = 0;
        p.to = 1;
        return;
    }
    p.from = p.sorted.front().number;
    p.to = std::max<double>(p.sorted.back().number, p.from + 1);
}

std::wstring Number(double value) { return Widen(FormatPointValue(value)); }

// What the plot shows, for screen readers and tests.
std::wstring Describe(const Plot& p) {
    std::size_t numbers = 0;
    double low = INFINITY, high = -INFINITY;
    for (const ListingPoint& point : p.sorted) {
        if (!std::isnan(point.value)) {
            ++numbers;
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
    }
    std::wstring text = std::to_wstring(p.sorted.size()) + L" points, points " + Number(p.from) + L" to " + Number(p.to);
    if (numbers) {
        text += L", values " + Number(low) + L" to " + Number(high);
    }
    return text;
}

void Zoom(HWND view, Plot& p, double factor, double around) {
    const double span = std::max(1.0, (p.to - p.from) * factor);
    p.from = around - (around - p.from) * span / (p.to - p.from);
    p.to = p.from + span;
    InvalidateRect(view, nullptr, FALSE);
}

void Pan(HWND view, Plot& p, double fraction) {
    const double shift = (p.to - p.from) * fraction;
    p.from += shift;
    p.to += shift;
    InvalidateRect(view, nullptr, FALSE);
}

void PaintView(HWND view, Plot& p) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(view, &ps);
    RECT client;
    GetClientRect(view, &client);
    // Drawn off screen and put up at once, so that a pan never flickers.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    plot_window::Draw(memory, client, p.sorted, p.from, p.to);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(view, &ps);
}

LRESULT CALLBACK ViewProc(HWND view, UINT msg, WPARAM wp, LPARAM lp) {
    Plot* p = Get(view);
    switch (msg) {
    case WM_PAINT:
        if (p) {
            PaintView(view, *p);
            return 0;
        }
        break;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: InvalidateRect(view, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: SetFocus(view); return 0;
    case WM_MOUSEWHEEL:
        if (p) {
            POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ScreenToClient(view, &at);
            RECT r;
            GetClientRect(view, &r);
            const double width = std::max<double>(1, r.right - kMarginLeft - kMarginRight);
            const double around = p->from + (p->to - p->from) * std::clamp((at.x - kMarginLeft) / width, 0.0, 1.0);
            Zoom(view, *p, GET_WHEEL_DELTA_WPARAM(wp) > 0 ? 0.8 : 1.25, around);
        }
        return 0;
    case WM_KEYDOWN:
        if (p) {
            switch (wp) {
            case VK_LEFT: Pan(view, *p, -0.1); break;
            case VK_RIGHT: Pan(view, *p, 0.1); break;
            case VK_ADD:
            case VK_OEM_PLUS: Zoom(view, *p, 0.8, (p->from + p->to) / 2); break;
            case VK_SUBTRACT:
            case VK_OEM_MINUS: Zoom(view, *p, 1.25, (p->from + p->to) / 2); break;
            case VK_HOME:
                ShowAll(*p);
                InvalidateRect(view, nullptr, FALSE);
                break;
            default: break;
            }
        }
        return 0;
    case WM_GETTEXTLENGTH: return p ? static_cast<LRESULT>(Describe(*p).size()) : 0;
    case WM_GETTEXT:
        if (p && wp > 0) {
            const std::wstring text = Describe(*p);
            const std::size_t n = std::min<std::size_t>(text.size(), wp - 1);
            wmemcpy(reinterpret_cast<wchar_t*>(lp), text.data(), n);
            reinterpret_cast<wchar_t*>(lp)[n] = 0;
            return static_cast<LRESULT>(n);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(view, msg, wp, lp);
}

// File, Save and Save As of a plot write its points as CSV.
void SavePoints(HWND hwnd) {
    const Plot* p = Get(GetDlgItem(hwnd, plot_window::kViewId));
    HWND frame = GetAncestor(hwnd, GA_ROOT);
    const std::wstring path = p ? AskSaveName(frame, L"points.csv", kCsvFilter, L"csv") : std::wstring();
    if (!path.empty()) {
        SaveReportingFailure(frame, path, PointsCsv(p->sorted));
    }
}

LRESULT CALLBACK PlotProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
        const DocumentRef document = AttachCreatedDocument(hwnd, lp);
        HWND view = CreateWindowExW(WS_EX_CLIENTEDGE, plot_window::kViewClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                    0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(plot_window::kViewId)),
                                    create->hInstance, nullptr);
        if (!view) {
            return -1;
        }
        auto* p = new Plot{document, document->listing ? document->listing->points : std::vector<ListingPoint>{}};
        std::stable_sort(p->sorted.begin(), p->sorted.end(),
                         [](const ListingPoint& a, const ListingPoint& b) { return a.number < b.number; });
        ShowAll(*p);
        SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(p));
        break;
    }
    case WM_SIZE: {
        RECT r;
        GetClientRect(hwnd, &r);
        MoveWindow(GetDlgItem(hwnd, plot_window::kViewId), 0, 0, r.right, r.bottom, TRUE);
        break;
    }
    case WM_SETFOCUS: SetFocus(GetDlgItem(hwnd, plot_window::kViewId)); return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == ID_FILE_SAVE || LOWORD(wp) == ID_FILE_SAVE_AS) {
            SavePoints(hwnd);
            return 0;
        }
        break;
    case WM_NCDESTROY: {
        HWND view = GetDlgItem(hwnd, plot_window::kViewId);
        delete Get(view);
        SetWindowLongPtrW(view, GWLP_USERDATA, 0);
        DetachDocument(hwnd);
        PostMessageW(GetAncestor(hwnd, GA_ROOT), kChildClosed, 0, 0);
        break;
    }
    default: break;
    }
    return DefMDIChildProcW(hwnd, msg, wp, lp);
}

void Label(HDC dc, int x, int y, const std::wstring& text, UINT align) {
    SetTextAlign(dc, align);
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

namespace plot_window {

void Draw(HDC dc, const RECT& area, const std::vector<ListingPoint>& sorted, double from, double to) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const RECT box{area.left + kMarginLeft, area.top + kMarginTop, area.right - kMarginRight, area.bottom - kMarginBottom};
    if (box.right <= box.left || box.bottom <= box.top) {
        return;
    }
    const int columns = box.right - box.left;
    const PlotRuns runs = DecimatePoints(sorted, from, to, columns);
    double low = INFINITY, high = -INFINITY;
    for (const PlotPoint& point : runs.points) {
        low = std::min(low, point.y);
        high = std::max(high, point.y);
    }
    if (!(low <= high)) {
        low = 0;
        high = 1;
    }
    if (high - low < 1e-12) {
        low -= 0.5;
        high += 0.5;
    }
    const double xScale = columns / std::max(1e-9, to - from);
    const double yScale = (box.bottom - box.top) / (high - low);
    auto px = [&](double x) { return box.left + static_cast<int>(std::lround((x - from) * xScale)); };
    auto py = [&](double y) { return box.bottom - static_cast<int>(std::lround((y - low) * yScale)); };

    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, box.left, box.top, box.right + 1, box.bottom + 1);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    Label(dc, box.left, box.bottom + 4, Number(from), TA_LEFT | TA_TOP);
    Label(dc, box.right, box.bottom + 4, Number(to), TA_RIGHT | TA_TOP);
    Label(dc, (box.left + box.right) / 2, box.bottom + 20, L"Point number", TA_CENTER | TA_TOP);
    Label(dc, box.left - 4, box.top, Number(high), TA_RIGHT | TA_TOP);
    Label(dc, box.left - 4, box.bottom - 14, Number(low), TA_RIGHT | TA_TOP);
    Label(dc, area.left + 4, (box.top + box.bottom) / 2, L"Value", TA_LEFT | TA_TOP);

    HPEN line = CreatePen(PS_SOLID, 1, RGB(30, 80, 180));
    SelectObject(dc, line);
    HRGN clip = CreateRectRgn(box.left, box.top, box.right + 1, box.bottom + 1);
    SelectClipRgn(dc, clip);
    std::vector<POINT> polyline;
    std::size_t start = 0;
    for (const std::size_t end : runs.ends) {
        polyline.clear();
        for (std::size_t i = start; i < end; ++i) {
            polyline.push_back({px(runs.points[i].x), py(runs.points[i].y)});
        }
        if (polyline.size() == 1) {
            // A point alone between two gaps shows as a dot.
            Ellipse(dc, polyline[0].x - 2, polyline[0].y - 2, polyline[0].x + 3, polyline[0].y + 3);
        } else if (!polyline.empty()) {
            Polyline(dc, polyline.data(), static_cast<int>(polyline.size()));
        }
        start = end;
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(line);
}

bool Register(HINSTANCE instance, HICON icon) {
    WNDCLASSW view{};
    view.lpfnWndProc = ViewProc;
    view.hInstance = instance;
    view.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    view.lpszClassName = kViewClassName;
    return RegisterChildClass(instance, kClassName, PlotProc, icon) && RegisterClassW(&view) != 0;
}

HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized) {
    return CreateChildWindow(kClassName, mdiClient, document, maximized);
}

}  // namespace plot_window
