#include "live_window.h"

#include "console_core/live_poller.h"
#include "console_core/plot_viewport.h"
#include "file_dialogs.h"
#include "latin1.h"
#include "mdi_child.h"
#include "plot_drawing.h"
#include "printing.h"
#include "res/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT_PTR kPumpTimer = 1;
constexpr UINT kPumpMilliseconds = 50;  // twenty takes a second
// Pixels at 96 DPI; Px gives them at the screen's resolution.
constexpr int kBarHeight = 30, kFootHeight = 22, kSideWidth = 330, kRowHeight = 17;
constexpr int kMarginLeft = 60, kMarginRight = 60, kMarginTop = 10, kMarginBottom = 34;
constexpr COLORREF kOutColours[kLiveOutputs] = {RGB(0x20, 0x60, 0xb0), RGB(0xc0, 0x50, 0x10)};

int Px(int at96) {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int d = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return d > 0 ? d : 96;
    }();
    return MulDiv(at96, dpi, 96);
}

COLORREF Colour(unsigned rgb) { return RGB(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff); }

std::wstring OutName(int out) { return L"OUT" + std::to_wstring(out + 1); }

std::wstring Fixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return L"-";
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", decimals, value);
    // The C library's mark may follow the locale; the console always shows ".".
    for (wchar_t* c = text; *c; ++c) {
        if (*c == L',') {
            *c = L'.';
        }
    }
    return text;
}

struct Live {
    DocumentRef document;
    LiveSession session;
    std::unique_ptr<LivePoller> poller;
    std::array<PlotViewport, kLiveOutputs> viewport;  // one time range, a value range each
    bool following = true;
    bool paused = false;
    bool oneAxis = false;
    unsigned rate = kDefaultLiveRate;
    bool bcc = true;
    std::wstring cursor;
    enum class Drag { None, Pan, Box } drag = Drag::None;
    POINT dragFrom{}, dragTo{};
    HFONT bigFont = nullptr;
};

Live* Get(HWND hwnd) { return reinterpret_cast<Live*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }
Live* OfChart(HWND chart) { return Get(GetParent(chart)); }

RECT PlotArea(const RECT& area) {
    return RECT{area.left + Px(kMarginLeft), area.top + Px(kMarginTop), area.right - Px(kMarginRight),
                area.bottom - Px(kMarginBottom)};
}

std::pair<double, double> FractionAt(HWND chart, POINT at) {
    RECT client;
    GetClientRect(chart, &client);
    return FractionIn(PlotArea(client), at);
}

// The span ending at the newest read; each value axis fitted to its outputs' values and limits.
void Fit(Live& l) {
    const double end = l.session.ChartEnd();
    std::array<double, kLiveOutputs> low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (int out = 0; out < kLiveOutputs; ++out) {
        const int axis = l.oneAxis ? 0 : out;
        const OutputStatistics s = l.session.WindowStats(out);
        const DecisionLimits d = l.session.Limits(out);
        for (double v : {s.min, s.max, d.lower, d.upper}) {
            if (std::isfinite(v)) {
                low[axis] = std::min(low[axis], v);
                high[axis] = std::max(high[axis], v);
            }
        }
    }
    for (int out = 0; out < kLiveOutputs; ++out) {
        const int axis = l.oneAxis ? 0 : out;
        AxisRange values{-1, 1};
        if (low[axis] <= high[axis]) {
            const double pad = high[axis] > low[axis] ? (high[axis] - low[axis]) * PlotViewport::kValuePad
                                                      : std::max(std::abs(low[axis]) * 0.05, 1e-3);
            values = {low[axis] - pad, high[axis] + pad};
        }
        l.viewport[out].Show({end - l.session.Span(), end}, values);
    }
}

void Label(HDC dc, int x, int y, const std::wstring& text, UINT align) {
    SetTextAlign(dc, align);
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void DrawChart(HDC dc, const RECT& area, const Live& l) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const RECT box = PlotArea(area);
    if (box.right <= box.left || box.bottom <= box.top) {
        return;
    }
    const AxisRange time = l.viewport[0].Range(PlotAxis::Points);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, box.left, box.top, box.right + 1, box.bottom + 1);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, RGB(0, 0, 0));
    Label(dc, box.left, box.bottom + Px(4), Fixed(time.from, 1), TA_LEFT | TA_TOP);
    Label(dc, box.right, box.bottom + Px(4), Fixed(time.to, 1), TA_RIGHT | TA_TOP);
    Label(dc, (box.left + box.right) / 2, box.bottom + Px(18), L"Time (s)", TA_CENTER | TA_TOP);
    const int columns = box.right - box.left;
    HRGN clip = CreateRectRgn(box.left, box.top, box.right + 1, box.bottom + 1);
    for (int out = 0; out < kLiveOutputs; ++out) {
        const AxisRange values = l.viewport[l.oneAxis ? 0 : out].Range(PlotAxis::Values);
        const auto px = [&](double x) { return box.left + static_cast<int>(std::lround((x - time.from) * columns / time.Span())); };
        const auto py = [&](double y) {
            return box.bottom - static_cast<int>(std::lround((y - values.from) * (box.bottom - box.top) / values.Span()));
        };
        SetTextColor(dc, kOutColours[out]);
        if (!l.oneAxis || out == 0) {
            const int x = out == 0 ? box.left - Px(4) : box.right + Px(4);
            const UINT align = (out == 0 ? TA_RIGHT : TA_LEFT) | TA_TOP;
            Label(dc, x, box.top, Fixed(values.to, 3), align);
            Label(dc, x, box.bottom - Px(14), Fixed(values.from, 3), align);
            Label(dc, x, (box.top + box.bottom) / 2 - Px(7), l.oneAxis ? L"OUT1, OUT2" : OutName(out), align);
        }
        SelectClipRgn(dc, clip);
        HPEN dashed = CreatePen(PS_DOT, 1, kOutColours[out]);
        SelectObject(dc, dashed);
        const DecisionLimits d = l.session.Limits(out);
        for (double limit : {d.upper, d.lower}) {
            if (std::isfinite(limit)) {
                MoveToEx(dc, box.left, py(limit), nullptr);
                LineTo(dc, box.right, py(limit));
            }
        }
        HPEN line = CreatePen(PS_SOLID, 2, kOutColours[out]);
        SelectObject(dc, line);
        DeleteObject(dashed);
        DrawRuns(dc, l.session.ChartRuns(out, time.from, time.to, columns), px, py);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(line);
        SelectClipRgn(dc, nullptr);
    }
    DeleteObject(clip);
    SetTextColor(dc, RGB(0, 0, 0));
    if (!l.cursor.empty()) {
        Label(dc, box.right, area.top, l.cursor, TA_RIGHT | TA_TOP);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawBand(HWND chart, const Live& l) { DrawDragBand(chart, l.dragFrom, l.dragTo); }

void PaintChart(HWND chart, const Live& l) {
    PaintOffscreen(chart, [&l](HDC memory, const RECT& client) { DrawChart(memory, client, l); });
    if (l.drag == Live::Drag::Box) {
        DrawBand(chart, l);
    }
}

void ShowCursorAt(HWND chart, Live& l, POINT at) {
    RECT client;
    GetClientRect(chart, &client);
    const RECT box = PlotArea(client);
    std::wstring text;
    const LiveSample* sample =
        PtInRect(&box, at) ? l.session.NearestSample(l.viewport[0].ValueAt(PlotAxis::Points, FractionAt(chart, at).first))
                           : nullptr;
    if (sample) {
        text = Fixed(sample->time, 3) + L" s:";
        for (int out = 0; out < kLiveOutputs; ++out) {
            text += L" " + OutName(out) + L" " + (std::isnan(sample->out[out].value) ? L"no value" : Fixed(sample->out[out].value, 6));
            if (*Judgement(sample->out[out])) {
                text += L" " + Widen(Judgement(sample->out[out]));
            }
        }
    }
    if (text != l.cursor) {
        l.cursor = std::move(text);
        InvalidateRect(chart, nullptr, FALSE);
    }
}

// Changes the viewports by the plots' rules, both alike, and stops following.
template <class Change>
void Move(HWND chart, Live& l, Change change) {
    l.following = false;
    for (PlotViewport& viewport : l.viewport) {
        change(viewport);
    }
    InvalidateRect(chart, nullptr, FALSE);
}

void Follow(HWND chart, Live& l) {
    l.following = true;
    Fit(l);
    InvalidateRect(chart, nullptr, FALSE);
}


LRESULT CALLBACK ChartProc(HWND chart, UINT msg, WPARAM wp, LPARAM lp) {
    Live* l = OfChart(chart);
    const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
    case WM_PAINT:
        if (l) {
            PaintChart(chart, *l);
            return 0;
        }
        break;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetFocus(chart);
        if (l) {
            // As on the plots: a drag zooms to its box, a middle or Shift drag pans.
            l->drag = msg == WM_MBUTTONDOWN || (wp & MK_SHIFT) ? Live::Drag::Pan : Live::Drag::Box;
            l->dragFrom = l->dragTo = at;
            SetCapture(chart);
            if (l->drag == Live::Drag::Box) {
                DrawBand(chart, *l);
            }
        }
        return 0;
    case WM_MOUSEMOVE:
        if (l) {
            if (l->drag == Live::Drag::Pan) {
                const auto [fromX, fromY] = FractionAt(chart, l->dragFrom);
                const auto [toX, toY] = FractionAt(chart, at);
                l->dragFrom = at;
                Move(chart, *l, [&](PlotViewport& v) {
                    v.Pan(PlotAxis::Points, fromX - toX);
                    v.Pan(PlotAxis::Values, fromY - toY);
                });
            } else if (l->drag == Live::Drag::Box) {
                DrawBand(chart, *l);
                l->dragTo = at;
                DrawBand(chart, *l);
            }
            ShowCursorAt(chart, *l, at);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_CAPTURECHANGED:
        if (l && l->drag != Live::Drag::None) {
            const Live::Drag drag = l->drag;
            l->drag = Live::Drag::None;
            if (drag == Live::Drag::Box) {
                const auto [x1, y1] = FractionAt(chart, l->dragFrom);
                const auto [x2, y2] = FractionAt(chart, l->dragTo);
                if (msg != WM_CAPTURECHANGED && (x1 != x2 || y1 != y2)) {
                    Move(chart, *l, [&](PlotViewport& v) {
                        v.ZoomToBox(v.ValueAt(PlotAxis::Points, x1), v.ValueAt(PlotAxis::Values, y1),
                                    v.ValueAt(PlotAxis::Points, x2), v.ValueAt(PlotAxis::Values, y2));
                    });
                } else {
                    InvalidateRect(chart, nullptr, FALSE);
                }
            }
            if (msg != WM_CAPTURECHANGED) {
                ReleaseCapture();
            }
        }
        return 0;
    case WM_RBUTTONUP:
        if (l) {
            Move(chart, *l, [](PlotViewport& v) { v.Key(PlotKey::ZoomOut, {}); });
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (l) {
            POINT screen{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ScreenToClient(chart, &screen);
            const auto [across, up] = FractionAt(chart, screen);
            const double notches = GET_WHEEL_DELTA_WPARAM(wp) / static_cast<double>(WHEEL_DELTA);
            const bool values = (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL) != 0;
            Move(chart, *l, [&](PlotViewport& v) { v.Wheel(notches, across, up, values); });
        }
        return 0;
    case WM_KEYDOWN:
        if (l) {
            if (const std::optional<PlotKey> key = PlotKeyOf(wp); key == PlotKey::Reset) {
                Follow(chart, *l);
            } else if (key) {
                Move(chart, *l, [key](PlotViewport& v) { v.Key(*key, {}); });
            }
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(chart, msg, wp, lp);
}

HWND Control(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, int id, HFONT font) {
    HWND control = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void SetTextIfChanged(HWND window, const std::wstring& text) {
    wchar_t shown[256] = L"";
    GetWindowTextW(window, shown, 256);
    if (text != shown) {
        SetWindowTextW(window, text.c_str());
    }
}

// A lamp's text is its accessible name and value: "OUT1 GO: on".
std::wstring LampText(int out, LiveLamp lamp, bool lit) {
    return OutName(out) + L" " + Widen(LiveLampLook(lamp).name) + (lit ? L": on" : L": off");
}

void Build(HWND hwnd, Live& l) {
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW big{};
    GetObjectW(font, sizeof big, &big);
    big.lfHeight = big.lfHeight * 2;
    big.lfWeight = FW_BOLD;
    l.bigFont = CreateFontIndirectW(&big);

    Control(hwnd, L"STATIC", L"&Rate:", SS_RIGHT, -1, font);
    HWND rate = Control(hwnd, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, live_window::kRateId, font);
    for (unsigned r : kLiveRates) {
        const std::wstring text = r ? std::to_wstring(r) + L" reads/s" : std::wstring(L"As fast as the link allows");
        const auto index = SendMessageW(rate, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(rate, CB_SETITEMDATA, index, r);
        if (r == l.rate) {
            SendMessageW(rate, CB_SETCURSEL, index, 0);
        }
    }
    Control(hwnd, L"STATIC", L"S&pan:", SS_RIGHT, -1, font);
    HWND span = Control(hwnd, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, live_window::kSpanId, font);
    for (unsigned s : kLiveSpans) {
        const std::wstring text = L"Last " + std::to_wstring(s) + L" s";
        const auto index = SendMessageW(span, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(span, CB_SETITEMDATA, index, s);
        if (s == l.session.Span()) {
            SendMessageW(span, CB_SETCURSEL, index, 0);
        }
    }
    Control(hwnd, L"BUTTON", L"One value axis", BS_AUTOCHECKBOX | WS_TABSTOP, live_window::kOneAxisId, font);
    HWND bcc = Control(hwnd, L"BUTTON", L"BCC", BS_AUTOCHECKBOX | WS_TABSTOP, live_window::kBccId, font);
    SendMessageW(bcc, BM_SETCHECK, l.bcc ? BST_CHECKED : BST_UNCHECKED, 0);
    for (const auto& [id, text] : {std::pair{live_window::kPauseId, L"&Pause"}, std::pair{live_window::kResetId, L"Reset &statistics"},
                                   std::pair{live_window::kLimitsId, L"Read &limits"}, std::pair{live_window::kSaveId, L"Save as &CSV..."},
                                   std::pair{live_window::kFollowId, L"&Follow"}}) {
        Control(hwnd, L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP, id, font);
    }
    HWND chart = Control(hwnd, live_window::kChartClassName, L"Strip chart", WS_TABSTOP, live_window::kChartId, font);
    SetWindowLongPtrW(chart, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    for (int out = 0; out < kLiveOutputs; ++out) {
        Control(hwnd, L"BUTTON", OutName(out), BS_GROUPBOX, -1, font);
        HWND value = Control(hwnd, L"STATIC", L"-", SS_RIGHT, live_window::kValueId + out, font);
        SendMessageW(value, WM_SETFONT, reinterpret_cast<WPARAM>(l.bigFont), FALSE);
        for (size_t lamp = 0; lamp < kLiveLampCount; ++lamp) {
            Control(hwnd, L"STATIC", LampText(out, static_cast<LiveLamp>(lamp), false), SS_OWNERDRAW,
                    live_window::kLampId + 10 * out + static_cast<int>(lamp), font);
        }
        Control(hwnd, L"STATIC", L"Chart", SS_RIGHT, -1, font);
        Control(hwnd, L"STATIC", L"Since start", SS_RIGHT, -1, font);
        for (size_t s = 0; s < kLiveStatisticCount; ++s) {
            const std::wstring label = Widen(LiveStatisticLabel(static_cast<LiveStatistic>(s)));
            // Each field follows a label of its own, which screen readers take as its name.
            Control(hwnd, L"STATIC", label, 0, -1, font);
            Control(hwnd, L"EDIT", L"-", ES_READONLY | ES_RIGHT | ES_AUTOHSCROLL, live_window::kStatId + 100 * out + 2 * static_cast<int>(s), font);
            // Named for screen readers only: the column header says it on screen.
            ShowWindow(Control(hwnd, L"STATIC", label + L" since start", 0, -1, font), SW_HIDE);
            Control(hwnd, L"EDIT", L"-", ES_READONLY | ES_RIGHT | ES_AUTOHSCROLL,
                    live_window::kStatId + 100 * out + 2 * static_cast<int>(s) + 1, font);
        }
    }
    Control(hwnd, L"STATIC", L"", SS_LEFTNOWORDWRAP, live_window::kStatusId, font);
    Control(hwnd, L"STATIC", L"", SS_LEFTNOWORDWRAP, live_window::kLimitsTextId, font);
}

// The width of a control's text in its font.
int TextWidth(HWND control) {
    wchar_t text[256] = L"";
    const int length = GetWindowTextW(control, text, 256);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, length, &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

// What a control of the bar needs across: its text and the control's own parts, at least its
// width at 96 DPI scaled (both texts of Pause/Resume fit that).
int BarWidth(HWND control, int at96) {
    wchar_t name[32] = L"";
    GetClassNameW(control, name, 32);
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    int need = 0;
    if (_wcsicmp(name, L"Static") == 0) {
        need = TextWidth(control) + Px(2);
    } else if (_wcsicmp(name, L"Button") == 0) {
        need = TextWidth(control) + (type == BS_AUTOCHECKBOX ? GetSystemMetrics(SM_CXMENUCHECK) + Px(8) : Px(16));
    }
    return std::max(Px(at96), need);
}

// The foot, across the window: the limits as wide as their text, the status in the rest.
void PlaceFoot(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    HWND limits = GetDlgItem(hwnd, live_window::kLimitsTextId);
    const int top = r.bottom - Px(kFootHeight) + Px(3);
    // Under the chart alone where the outputs reach down to it (a window too small for them).
    RECT last{};
    GetWindowRect(GetDlgItem(hwnd, live_window::kStatId + 100 * (kLiveOutputs - 1) + 2 * static_cast<int>(kLiveStatisticCount) - 1), &last);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&last), 2);
    RECT chart{};
    GetWindowRect(GetDlgItem(hwnd, live_window::kChartId), &chart);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&chart), 2);
    const int width = std::max(Px(100), static_cast<int>(last.bottom > top ? chart.right - Px(4) : r.right - Px(8)));
    const int limitsWidth = std::max(0, std::min(TextWidth(limits) + Px(4), width - Px(200)));
    MoveWindow(GetDlgItem(hwnd, live_window::kStatusId), Px(4), top, width - limitsWidth - Px(4), Px(16), TRUE);
    MoveWindow(limits, Px(4) + width - limitsWidth, top, limitsWidth, Px(16), TRUE);
    // The window does not clip its children: what they covered before must be painted afresh.
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Places the controls for the window's size: the bar on top, the chart left, the outputs right
// (one above the other, or side by side where the window is too low for that).
void LayOut(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    const auto place = [hwnd](HWND control, int x, int y, int w, int h) { MoveWindow(control, x, y, w, h, TRUE); };
    int x = Px(4), rowTop = 0;
    HWND child = GetWindow(hwnd, GW_CHILD);
    // The bar: in creation order up to the chart, on as many rows as the window's width needs
    // (a label stays with the box it names).
    const int widths[] = {34, 170, 36, 90, 104, 46, 70, 104, 84, 98, 64};
    for (int i = 0; child && i < static_cast<int>(std::size(widths)); ++i, child = GetWindow(child, GW_HWNDNEXT)) {
        const bool combo = GetDlgCtrlID(child) == live_window::kRateId || GetDlgCtrlID(child) == live_window::kSpanId;
        const bool label = GetDlgCtrlID(child) < 0;
        const int width = BarWidth(child, widths[i]);
        const int keep = label ? BarWidth(GetWindow(child, GW_HWNDNEXT), widths[i + 1]) + Px(4) : 0;
        if (x > Px(4) && x + width + keep > r.right - Px(4)) {
            x = Px(4);
            rowTop += Px(kBarHeight) - Px(4);
        }
        place(child, x, rowTop + Px(combo ? 4 : (label ? 8 : 4)), width, Px(combo ? 200 : 22));
        x += width + Px(4);
    }
    child = child ? GetWindow(child, GW_HWNDNEXT) : nullptr;  // past the chart
    const int barHeight = rowTop + Px(kBarHeight), footHeight = Px(kFootHeight), sideWidth = Px(kSideWidth), row = Px(kRowHeight);
    const int groupHeight = Px(60) + row * (static_cast<int>(kLiveStatisticCount) + 1);
    const bool sideBySide = barHeight + kLiveOutputs * (groupHeight + Px(6)) > r.bottom - footHeight &&
                            r.right >= kLiveOutputs * sideWidth + Px(200);
    const int side = r.right - (sideBySide ? kLiveOutputs : 1) * sideWidth;
    const int chartWidth = std::max(Px(100), side - Px(8));
    place(GetDlgItem(hwnd, live_window::kChartId), Px(4), barHeight, chartWidth,
          std::max(Px(60), static_cast<int>(r.bottom) - barHeight - footHeight));
    for (int out = 0; out < kLiveOutputs; ++out) {
        const int left = side + (sideBySide ? out * sideWidth : 0);
        const int top = barHeight + (sideBySide ? 0 : out * (groupHeight + Px(6)));
        place(child, left, top, sideWidth - Px(6), groupHeight);  // the group box
        child = GetWindow(child, GW_HWNDNEXT);
        place(child, left + Px(8), top + Px(14), sideWidth - Px(22), Px(26));  // the value
        child = GetWindow(child, GW_HWNDNEXT);
        for (size_t lamp = 0; lamp < kLiveLampCount; ++lamp, child = GetWindow(child, GW_HWNDNEXT)) {
            place(child, left + Px(8 + static_cast<int>(lamp) * 62), top + Px(42), Px(60), Px(16));
        }
        const int tableTop = top + Px(60);
        place(child, left + Px(120), tableTop, Px(90), row - Px(2));
        child = GetWindow(child, GW_HWNDNEXT);
        place(child, left + Px(220), tableTop, Px(90), row - Px(2));
        child = GetWindow(child, GW_HWNDNEXT);
        for (size_t s = 0; s < kLiveStatisticCount; ++s) {
            const int y = tableTop + row * (static_cast<int>(s) + 1);
            place(child, left + Px(8), y + Px(1), Px(110), row - Px(2));
            child = GetWindow(child, GW_HWNDNEXT);
            place(child, left + Px(120), y, Px(90), row - Px(1));
            child = GetWindow(child, GW_HWNDNEXT);
            place(child, left + Px(220), y, 1, 1);  // hidden label
            child = GetWindow(child, GW_HWNDNEXT);
            place(child, left + Px(220), y, Px(90), row - Px(1));
            child = GetWindow(child, GW_HWNDNEXT);
        }
    }
    PlaceFoot(hwnd);
}

void Refresh(HWND hwnd, Live& l) {
    SetTextIfChanged(GetDlgItem(hwnd, live_window::kStatusId), Widen(l.session.StatusText(l.paused)));
    std::wstring limits = L"Limits:";
    for (int out = 0; out < kLiveOutputs; ++out) {
        const DecisionLimits d = l.session.Limits(out);
        limits += L" " + OutName(out) + L" " + Fixed(d.lower, 6) + L" .. " + Fixed(d.upper, 6);
    }
    if (l.session.LimitsResult()) {
        limits += L" (read failed: result " + std::to_wstring(l.session.LimitsResult()) + L")";
    }
    wchar_t shown[256] = L"";
    GetWindowTextW(GetDlgItem(hwnd, live_window::kLimitsTextId), shown, 256);
    if (limits != shown) {
        SetWindowTextW(GetDlgItem(hwnd, live_window::kLimitsTextId), limits.c_str());
        PlaceFoot(hwnd);
    }
    for (int out = 0; out < kLiveOutputs; ++out) {
        SetTextIfChanged(GetDlgItem(hwnd, live_window::kValueId + out), Widen(l.session.ValueText(out)));
        const LiveOutput latest = l.session.HasSample() ? l.session.Latest().out[out] : LiveOutput{};
        for (size_t lamp = 0; lamp < kLiveLampCount; ++lamp) {
            HWND control = GetDlgItem(hwnd, live_window::kLampId + 10 * out + static_cast<int>(lamp));
            const std::wstring text = LampText(out, static_cast<LiveLamp>(lamp), LampLit(latest, static_cast<LiveLamp>(lamp)));
            wchar_t shown[64] = L"";
            GetWindowTextW(control, shown, 64);
            if (text != shown) {
                SetWindowTextW(control, text.c_str());
                InvalidateRect(control, nullptr, TRUE);
            }
        }
        const OutputStatistics window = l.session.WindowStats(out);
        const OutputStatistics total = l.session.TotalStats(out);
        for (size_t s = 0; s < kLiveStatisticCount; ++s) {
            const auto statistic = static_cast<LiveStatistic>(s);
            const int id = live_window::kStatId + 100 * out + 2 * static_cast<int>(s);
            SetTextIfChanged(GetDlgItem(hwnd, id), Widen(LiveStatisticText(window, statistic)));
            SetTextIfChanged(GetDlgItem(hwnd, id + 1), Widen(LiveStatisticText(total, statistic)));
        }
    }
    SetTextIfChanged(GetDlgItem(hwnd, live_window::kPauseId), l.paused ? L"Resu&me" : L"&Pause");
    if (l.following) {
        Fit(l);
    }
    InvalidateRect(GetDlgItem(hwnd, live_window::kChartId), nullptr, FALSE);
}

void Pump(HWND hwnd, Live& l) {
    if (!l.poller) {
        return;
    }
    bool changed = false;
    if (LimitsReading reading; l.poller->TakeLimits(reading)) {
        l.session.SetLimits(reading);
        changed = true;
    }
    if (const std::vector<LiveSample> samples = l.poller->Take(); !samples.empty()) {
        l.session.Absorb(samples);
        changed = true;
    }
    if (changed) {
        Refresh(hwnd, l);
    }
}

void DrawLamp(const DRAWITEMSTRUCT& item) {
    wchar_t text[64] = L"";
    GetWindowTextW(item.hwndItem, text, 64);
    const std::wstring whole = text;
    const bool lit = whole.ends_with(L": on");
    const int lampIndex = (GetDlgCtrlID(item.hwndItem) - live_window::kLampId) % 10;
    const LampLook look = LiveLampLook(static_cast<LiveLamp>(lampIndex));
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const int size = item.rcItem.bottom - item.rcItem.top - 4;
    HBRUSH brush = CreateSolidBrush(Colour(lit ? look.onColour : kLampOffColour));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, GetSysColor(COLOR_BTNSHADOW));
    Ellipse(dc, item.rcItem.left + 1, item.rcItem.top + 2, item.rcItem.left + 1 + size, item.rcItem.top + 2 + size);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(lit ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const std::wstring name = Widen(look.name);
    RECT label = item.rcItem;
    label.left += size + 5;
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

unsigned SelectedData(HWND combo) {
    const auto index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return index < 0 ? 0 : static_cast<unsigned>(SendMessageW(combo, CB_GETITEMDATA, index, 0));
}

void SaveAsked(HWND hwnd) {
    HWND frame = GetAncestor(hwnd, GA_ROOT);
    const std::wstring path = AskSaveName(frame, L"live.csv", kCsvFilter, L"csv");
    if (!path.empty()) {
        live_window::SaveCsv(hwnd, path);
    }
}

void PrintChart(HWND hwnd, unsigned id) {
    const Live* l = Get(hwnd);
    HWND chart = GetDlgItem(hwnd, live_window::kChartId);
    if (!l) {
        return;
    }
    RECT client;
    GetClientRect(chart, &client);
    const SIZE size{std::max<LONG>(client.right, 400), std::max<LONG>(client.bottom, 300)};
    // What is in sight now, however the window goes on.
    auto copy = std::make_shared<Live>();
    copy->session = l->session;
    copy->viewport = l->viewport;
    copy->oneAxis = l->oneAxis;
    const printing::Drawing drawing = [copy](HDC dc, const RECT& area) { DrawChart(dc, area, *copy); };
    if (id == ID_FILE_PRINT_PREVIEW) {
        printing::PreviewDrawing(hwnd, drawing, size);
    } else {
        printing::PrintDrawing(hwnd, drawing, size, id == ID_FILE_PRINT);
    }
}

bool OnCommand(HWND hwnd, Live& l, int id, int code) {
    HWND chart = GetDlgItem(hwnd, live_window::kChartId);
    switch (id) {
    case live_window::kRateId:
        if (code == CBN_SELCHANGE) {
            l.rate = SelectedData(GetDlgItem(hwnd, id));
            if (l.poller) {
                l.poller->SetRate(l.rate);
            }
        }
        return true;
    case live_window::kSpanId:
        if (code == CBN_SELCHANGE) {
            l.session.SetSpan(SelectedData(GetDlgItem(hwnd, id)));
            Follow(chart, l);
        }
        return true;
    case live_window::kOneAxisId:
        l.oneAxis = SendMessageW(GetDlgItem(hwnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (l.following) {
            Fit(l);
        }
        InvalidateRect(chart, nullptr, FALSE);
        return true;
    case live_window::kBccId:
        l.bcc = SendMessageW(GetDlgItem(hwnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (l.poller) {
            l.poller->SetBcc(l.bcc);
        }
        return true;
    case live_window::kPauseId:
        l.paused = !l.paused;
        if (l.poller) {
            l.poller->SetPaused(l.paused);
        }
        Refresh(hwnd, l);
        return true;
    case live_window::kResetId:
        l.session.Reset();
        Refresh(hwnd, l);
        return true;
    case live_window::kLimitsId:
        if (l.poller) {
            l.poller->RequestLimits();
        }
        return true;
    case live_window::kSaveId:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS: SaveAsked(hwnd); return true;
    case live_window::kFollowId: Follow(chart, l); return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW: PrintChart(hwnd, static_cast<unsigned>(id)); return true;
    default: return false;
    }
}

LRESULT CALLBACK LiveProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Live* l = Get(hwnd);
    switch (msg) {
    case WM_CREATE: {
        auto* live = new Live;
        live->document = AttachCreatedDocument(hwnd, lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(live));
        Build(hwnd, *live);
        Fit(*live);
        live->poller = std::make_unique<LivePoller>(reinterpret_cast<ZDS4_HANDLE>(live->document->liveHandle), live->rate,
                                                    live->bcc);
        SetTimer(hwnd, kPumpTimer, kPumpMilliseconds, nullptr);
        Refresh(hwnd, *live);
        break;
    }
    case WM_SIZE: LayOut(hwnd); break;
    case WM_TIMER:
        if (l && wp == kPumpTimer) {
            Pump(hwnd, *l);
            return 0;
        }
        break;
    case WM_DRAWITEM:
        DrawLamp(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // Labels and group boxes on the window's face colour; the values in their output's colour.
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
        HDC dc = reinterpret_cast<HDC>(wp);
        if (id == live_window::kValueId || id == live_window::kValueId + 1) {
            SetTextColor(dc, kOutColours[id - live_window::kValueId]);
        } else if (GetWindowLongPtrW(reinterpret_cast<HWND>(lp), GWL_STYLE) & ES_READONLY &&
                   id >= live_window::kStatId) {
            break;  // the statistics' fields keep their own look
        } else {
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        }
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETFOCUS: SetFocus(GetDlgItem(hwnd, live_window::kChartId)); return 0;
    case WM_COMMAND:
        if (l && OnCommand(hwnd, *l, LOWORD(wp), HIWORD(wp))) {
            return 0;
        }
        break;
    case WM_DESTROY:
        // The reads end with the window: no read starts after this.
        KillTimer(hwnd, kPumpTimer);
        if (l) {
            l->poller.reset();
        }
        break;
    case WM_NCDESTROY:
        if (l) {
            DeleteObject(l->bigFont);
        }
        delete l;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DetachDocument(hwnd);
        PostMessageW(GetAncestor(hwnd, GA_ROOT), kChildClosed, 0, 0);
        break;
    default: break;
    }
    return DefMDIChildProcW(hwnd, msg, wp, lp);
}

}  // namespace

namespace live_window {

bool Register(HINSTANCE instance, HICON icon) {
    WNDCLASSW chart{};
    chart.lpfnWndProc = ChartProc;
    chart.hInstance = instance;
    chart.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    chart.lpszClassName = kChartClassName;
    return RegisterChildClass(instance, kClassName, LiveProc, icon, GetSysColorBrush(COLOR_BTNFACE)) &&
           RegisterClassW(&chart) != 0;
}

HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized) {
    // Not clipping its children: the group boxes are transparent, and the window paints under them.
    return CreateChildWindow(kClassName, mdiClient, document, maximized);
}

const LiveSession* Session(HWND live) {
    const Live* l = GetPropW(live, kKindProperty) == reinterpret_cast<HANDLE>(static_cast<INT_PTR>(ChildKind::Live))
                        ? Get(live)
                        : nullptr;
    return l ? &l->session : nullptr;
}

bool IsPaused(HWND live) { return Session(live) && Get(live)->paused; }

bool IsFollowing(HWND live) { return Session(live) && Get(live)->following; }

AxisRange TimeInSight(HWND live) {
    return Session(live) ? Get(live)->viewport[0].Range(PlotAxis::Points) : AxisRange{};
}

bool SaveCsv(HWND live, const std::wstring& path) {
    const LiveSession* session = Session(live);
    return session && SaveReportingFailure(GetAncestor(live, GA_ROOT), path, session->Csv());
}

}  // namespace live_window
