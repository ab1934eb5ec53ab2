/*
 * Shows a listing's points as a plot in an MDI child window. PlotProc creates and sizes the view
 * and handles saving and printing. ViewProc handles painting, mouse and keys on a Plot stored in
 * the view: input changes the viewport and invalidates the view, and the next paint draws from
 * that viewport. The points are copied and sorted once at creation, and Draw expects that order.
 * Screen, preview and printer all go through the same Draw.
 */
#include "plot_window.h"

#include "app_messages.h"
#include "console_core/plot_decimation.h"
#include "console_core/plot_viewport.h"
#include "console_core/points_csv.h"
#include "res/resource.h"
#include "file_dialogs.h"
#include "latin1.h"
#include "mdi_child.h"
#include "plot_drawing.h"
#include "printing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The room around the plot for the axis labels and the readout, in the units of the area drawn:
// 496 by 356 leaves a plot of 400 by 300.
constexpr int kMarginLeft = 80, kMarginRight = 16, kMarginTop = 16, kMarginBottom = 40;

struct Plot {
    DocumentRef document;
    std::vector<ListingPoint> sorted;  // by number
    PlotViewport viewport;
    std::string cursor;                // the point nearest to the mouse, as the readout names it
    // Pan moves the view as the mouse moves; Box draws a band and zooms on release. During a pan
    // dragTo holds the last mouse position, during a box the corner opposite dragFrom.
    enum class Drag { None, Pan, Box } drag = Drag::None;
    POINT dragFrom{}, dragTo{};
};

Plot* Get(HWND view) { return reinterpret_cast<Plot*>(GetWindowLongPtrW(view, GWLP_USERDATA)); }

std::wstring Number(double value) { return Widen(FormatPointValue(value)); }

// What the plot shows, for screen readers and tests.
std::wstring Describe(const Plot& p) {
    std::size_t numbers = 0;
    double low = INFINITY, high = -INFINITY;
    for (const ListingPoint& point : p.sorted) {
        // A NaN point counts in the total but has no value. When every value is NaN, the values
        // are left out of the text, so the starting infinities never appear.
        if (!std::isnan(point.value)) {
            ++numbers;
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
    }
    const AxisRange x = p.viewport.Range(PlotAxis::Points);
    std::wstring text = std::to_wstring(p.sorted.size()) + L" points, points " + Number(x.from) + L" to " + Number(x.to);
    if (numbers) {
        text += L", values " + Number(low) + L" to " + Number(high);
    }
    return text;
}

RECT PlotArea(const RECT& area) {
    return RECT{area.left + kMarginLeft, area.top + kMarginTop, area.right - kMarginRight, area.bottom - kMarginBottom};
}

// Where a client point lies in the plot area: 0 at the left and bottom, 1 at the right and top.
std::pair<double, double> FractionAt(HWND view, POINT at) {
    RECT client;
    GetClientRect(view, &client);
    return FractionIn(PlotArea(client), at);
}

// The coordinates are signed: while the mouse is captured it can be left of or above the view, and
// -5 must not become 65531.
POINT ClientPoint(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

void ShowCursorAt(HWND view, Plot& p, POINT at) {
    RECT client;
    GetClientRect(view, &client);
    const RECT box = PlotArea(client);
    std::string text;
    if (PtInRect(&box, at)) {
        // Only the horizontal position picks the point; the mouse's height does not matter once it
        // is inside the plot.
        if (const auto nearest = NearestPoint(p.sorted, p.viewport.ValueAt(PlotAxis::Points, FractionAt(view, at).first))) {
            text = PointCursorText(*nearest);
        }
    }
    // An unchanged text needs no repaint. Outside the plot the text is empty, which clears the
    // readout.
    if (text != p.cursor) {
        p.cursor = std::move(text);
        RECT readout{box.left, client.top, client.right, box.top};
        InvalidateRect(view, &readout, FALSE);
    }
}

void DrawBand(HWND view, const Plot& p) { DrawDragBand(view, p.dragFrom, p.dragTo); }

void PaintView(HWND view, Plot& p) {
    PaintOffscreen(view, [&p](HDC memory, const RECT& client) {
        plot_window::Draw(memory, client, p.sorted, p.viewport);
        if (!p.cursor.empty()) {
            SetBkMode(memory, TRANSPARENT);
            HGDIOBJ oldFont = SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
            SetTextAlign(memory, TA_RIGHT | TA_TOP);
            const std::wstring text = Widen(p.cursor);
            TextOutW(memory, client.right - kMarginRight, client.top + 1, text.c_str(), static_cast<int>(text.size()));
            SelectObject(memory, oldFont);
        }
    });
    if (p.drag == Plot::Drag::Box) {
        DrawBand(view, p);
    }
}


LRESULT CALLBACK ViewProc(HWND view, UINT msg, WPARAM wp, LPARAM lp) {
    Plot* p = Get(view);
    const auto redraw = [view] { InvalidateRect(view, nullptr, FALSE); };
    switch (msg) {
    case WM_PAINT:
        if (p) {
            PaintView(view, *p);
            return 0;
        }
        break;
    // Painting covers the whole client area from a bitmap, so erasing first would only cause
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: redraw(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetFocus(view);
        if (p) {
            const bool pan = msg == WM_MBUTTONDOWN || (wp & MK_SHIFT);
            p->drag = pan ? Plot::Drag::Pan : Plot::Drag::Box;
            p->dragFrom = p->dragTo = ClientPoint(lp);
            SetCapture(view);
            if (pan) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
            } else {
                DrawBand(view, *p);
            }
        }
        return 0;
    case WM_MOUSEMOVE:
        if (p) {
            const POINT at = ClientPoint(lp);
            if (p->drag == Plot::Drag::Pan) {
                // The step is old minus new position, so the plot follows the mouse: 40 pixels to
                // the right in a plot 400 wide pans by -0.1. dragTo then moves on, so the next
                // move adds just its own step.
                const auto [fromX, fromY] = FractionAt(view, p->dragTo);
                const auto [toX, toY] = FractionAt(view, at);
                p->viewport.Pan(PlotAxis::Points, fromX - toX);
                p->viewport.Pan(PlotAxis::Values, fromY - toY);
                p->dragTo = at;
                redraw();
            } else if (p->drag == Plot::Drag::Box) {
                // The band is drawn by inverting pixels: drawing it again at the old place removes
                // it, before it goes to the new one.
                DrawBand(view, *p);
                p->dragTo = at;
                DrawBand(view, *p);
            }
            ShowCursorAt(view, *p, at);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
        if (p && p->drag != Plot::Drag::None) {
            if (p->drag == Plot::Drag::Box) {
                DrawBand(view, *p);
                const auto [x1, y1] = FractionAt(view, p->dragFrom);
                const auto [x2, y2] = FractionAt(view, ClientPoint(lp));
                const PlotViewport& v = p->viewport;
                // All four values are worked out before the call changes the viewport, so they
                // refer to the view in which the box was dragged.
                p->viewport.ZoomToBox(v.ValueAt(PlotAxis::Points, x1), v.ValueAt(PlotAxis::Values, y1),
                                      v.ValueAt(PlotAxis::Points, x2), v.ValueAt(PlotAxis::Values, y2));
                redraw();
            }
            // Reset before ReleaseCapture, which sends WM_CAPTURECHANGED: with the drag still set
            // to Box, that case would draw the band once more.
            p->drag = Plot::Drag::None;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // The capture was lost in the middle of a drag, to another window for instance: the band
        // is removed and no zoom takes place. A pan keeps what it has moved so far.
        if (p && p->drag == Plot::Drag::Box) {
            DrawBand(view, *p);
        }
        if (p) {
            p->drag = Plot::Drag::None;
        }
        return 0;
    case WM_RBUTTONUP:
        if (p) {
            p->viewport.Key(PlotKey::ZoomOut, p->sorted);
            redraw();
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (p) {
            // Wheel messages give screen coordinates, unlike the other mouse messages here.
            POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ScreenToClient(view, &at);
            const auto [across, up] = FractionAt(view, at);
            // One notch of 120 becomes 1.0, and a fine wheel that sends 30 gives 0.25; an integer
            // division would lose it.
            p->viewport.Wheel(GET_WHEEL_DELTA_WPARAM(wp) / static_cast<double>(WHEEL_DELTA), across, up,
                              (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL) != 0);
            redraw();
        }
        return 0;
    case WM_KEYDOWN:
        if (p) {
            if (const std::optional<PlotKey> key = PlotKeyOf(wp)) {
                p->viewport.Key(*key, p->sorted);
                redraw();
            }
        }
        return 0;
    case WM_GETTEXTLENGTH: return p ? static_cast<LRESULT>(Describe(*p).size()) : 0;
    case WM_GETTEXT:
        // wp is the buffer's size with the terminator: with 10, at most 9 characters are copied
        // and a zero follows them. A size of 0 leaves no room even for that.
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

// A plot prints and previews as its window shows it, at its window's proportions.
void PrintPlot(HWND hwnd, unsigned id) {
    const Plot* p = Get(GetDlgItem(hwnd, plot_window::kViewId));
    if (!p) {
        return;
    }
    RECT client;
    GetClientRect(GetDlgItem(hwnd, plot_window::kViewId), &client);
    // A small window is raised to 400 by 300, so that after the margins 304 by 244 remain for the
    // plot. The sides are raised separately: 900 by 200 becomes 900 by 300.
    const SIZE size{std::max<LONG>(client.right, 400), std::max<LONG>(client.bottom, 300)};
    // The printed plot is the one in sight now, even when the window changes meanwhile.
    const printing::Drawing drawing = [sorted = p->sorted, viewport = p->viewport](HDC dc, const RECT& area) {
        plot_window::Draw(dc, area, sorted, viewport);
    };
    if (id == ID_FILE_PRINT_PREVIEW) {
        printing::PreviewDrawing(hwnd, drawing, size);
    } else {
        printing::PrintDrawing(hwnd, drawing, size, id == ID_FILE_PRINT);
    }
}

// File, Save and Save As of a plot write its points as CSV.
void SavePoints(HWND hwnd) {
    const Plot* p = Get(GetDlgItem(hwnd, plot_window::kViewId));
    HWND frame = GetAncestor(hwnd, GA_ROOT);
    const std::wstring path = p ? AskSaveName(frame, L"points.csv", kCsvFilter, L"csv") : std::wstring();
    if (!path.empty()) {
        // Writes every point in number order, not just those in sight.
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
        auto* p = new Plot;
        p->document = document;
        // A document without a listing gives an empty plot. The points are copied, so sorting
        // leaves the document's own order as it was.
        if (document->listing) {
            p->sorted = document->listing->points;
        }
        SortByNumber(p->sorted);
        p->viewport.ShowAll(p->sorted);
        // Set last, with the points sorted and the viewport ready; messages that the view received
        // while being created found no Plot, which ViewProc checks for.
        SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(p));
        break;
    }
    case WM_SIZE: {
        RECT r;
        GetClientRect(hwnd, &r);
        // The view fills the client area. The message then goes on to DefMDIChildProcW, which
        // needs it for maximized windows.
        MoveWindow(GetDlgItem(hwnd, plot_window::kViewId), 0, 0, r.right, r.bottom, TRUE);
        break;
    }
    case WM_SETFOCUS: SetFocus(GetDlgItem(hwnd, plot_window::kViewId)); return 0;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS: SavePoints(hwnd); return 0;
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_DIRECT:
        case ID_FILE_PRINT_PREVIEW: PrintPlot(hwnd, LOWORD(wp)); return 0;
        default: break;
        }
        break;
    case WM_GETMINMAXINFO: return ChildMinMaxInfo(hwnd, wp, lp);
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

void Draw(HDC dc, const RECT& area, const std::vector<ListingPoint>& sorted, const PlotViewport& viewport) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const RECT box = PlotArea(area);
    // When the margins leave nothing, for example at a width of 96, the area stays white; going on
    // would mean zero columns.
    if (box.right <= box.left || box.bottom <= box.top) {
        return;
    }
    const int columns = box.right - box.left;
    const AxisRange x = viewport.Range(PlotAxis::Points), y = viewport.Range(PlotAxis::Values);
    const double from = x.from, to = x.to, low = y.from, high = y.to;
    const PlotRuns runs = DecimatePoints(sorted, from, to, columns);
    const double xScale = columns / x.Span();
    const double yScale = (box.bottom - box.top) / y.Span();
    // For points 0 to 1000 across 400 pixels the scale is 0.4, so point 250 lies 100 right of the
    // left edge. Heights are measured upwards from the bottom, since y grows downwards.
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
    // A clip region is in device units: the box goes through the mapping a print or preview sets.
    POINT corners[2] = {{box.left, box.top}, {box.right + 1, box.bottom + 1}};
    LPtoDP(dc, corners, 2);
    HRGN clip = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    SelectClipRgn(dc, clip);
    // Values outside the range in sight map to places above or below the box; the clip keeps them
    // off the labels.
    DrawRuns(dc, runs, px, py);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    // The old pen goes back first: a pen that is still selected must not be deleted.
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
