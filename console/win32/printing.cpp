/*
 * Prints and previews two kinds of content: the text of a view, split into pages by a Layout, and
 * a picture drawn by a callback onto one page. Print and PrintDrawing both run through PrintPages,
 * which drives the print job and asks two callbacks for the page count and for each page. Preview
 * and PreviewDrawing open a window with its own PreviewState, which paints a scaled sheet. The
 * printer settings live in two globals that PrinterDc and Setup both read and update.
 */
#include "printing.h"

#include "text_buffer.h"
#include "text_view.h"

#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The printer chosen in the set-up dialog, kept for the program's life.
HGLOBAL g_devMode = nullptr;
// Kept in step with g_devMode: the two describe one printer and are passed and stored together.
HGLOBAL g_devNames = nullptr;

constexpr int kPointSize = 10;
constexpr int kMarginInches10 = 7;  // tenths of an inch around the text

// A page's layout on a device: lines per page, line height, margins.
struct Layout {
    int margin = 0, lineHeight = 1, charWidth = 1, linesPerPage = 1;
    HFONT font = nullptr;

    Layout(HDC dc, int pageHeight) {
        const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        LOGFONTW lf{};
        // A negative height asks for the character height without the internal leading: 10 points
        // at 600 dpi give -83.
        lf.lfHeight = -MulDiv(kPointSize, dpi, 72);
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        wcscpy(lf.lfFaceName, L"Courier New");
        font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        lineHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
        charWidth = std::max<int>(1, tm.tmAveCharWidth);
        margin = dpi * kMarginInches10 / 10;
        // At 96 dpi a sheet of 1056 has margins of 67, and with lines of 16 the 922 left hold 57
        // lines. At least 1, as Pages divides by it.
        linesPerPage = std::max(1, (pageHeight - 2 * margin) / lineHeight);
    }
    // The object owns its font, so copying is barred: two copies would delete it twice.
    ~Layout() { DeleteObject(font); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    std::size_t Pages(const TextBuffer& text) const {
        // Rounds up: 120 lines at 57 a page give 3. An empty text gives 0, which the callers raise
        // to 1.
        return (text.LineCount() + static_cast<std::size_t>(linesPerPage) - 1) / static_cast<std::size_t>(linesPerPage);
    }

    void DrawPage(HDC dc, const TextBuffer& text, std::size_t page) const {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        const std::size_t first = page * static_cast<std::size_t>(linesPerPage);
        const std::size_t last = std::min(text.LineCount(), first + static_cast<std::size_t>(linesPerPage));
        for (std::size_t l = first; l < last; ++l) {
            const std::string shown = ExpandTabs(text.Line(l));
            TextOutA(dc, margin, margin + static_cast<int>(l - first) * lineHeight, shown.data(), static_cast<int>(shown.size()));
        }
        SelectObject(dc, old);
    }
};

HDC PrinterDc(HWND owner, bool ask) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.hDevMode = g_devMode;
    pd.hDevNames = g_devNames;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | (ask ? 0 : PD_RETURNDEFAULT);
    // Null covers a cancelled dialog as well as a failure; the caller then does not print. A
    // returned context belongs to the caller, who deletes it.
    if (!PrintDlgW(&pd)) {
        return nullptr;
    }
    g_devMode = pd.hDevMode;
    g_devNames = pd.hDevNames;
    return pd.hDC;
}

// The preview: one page at a time, scaled into the window, with the page number in its title.
struct PreviewState {
    // The text is not copied: painting and page counting ask the view for its current buffer each
    // time.
    HWND view;
    printing::Drawing drawing;  // or a picture
    SIZE size{};
    std::size_t page = 0;
};

// A picture of size (logical units) drawn into target (device units), keeping its proportions.
void DrawPicture(HDC dc, const printing::Drawing& drawing, SIZE size, const RECT& target) {
    const int width = std::max<int>(1, target.right - target.left);
    const int height = std::min<int>(std::max<int>(1, target.bottom - target.top),
                                     MulDiv(width, size.cy, std::max<LONG>(1, size.cx)));
    const int saved = SaveDC(dc);
    // The mapping lets the drawing work in its own units from 0 to size: with 400 units across 800
    // device units, each becomes two. The mode comes first, because the extents have no effect in
    // the default mode.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, size.cx, size.cy, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
    SetViewportOrgEx(dc, target.left, target.top, nullptr);
    drawing(dc, RECT{0, 0, size.cx, size.cy});
    RestoreDC(dc, saved);
}

// The page inside its margins, in device units.
RECT PageArea(int pageWidth, int pageHeight, int dpi) {
    // At 300 dpi the margin is 210, so a page of 2550 by 3300 leaves 210 to 2340 across and 210 to
    // 3090 down.
    const int margin = dpi * kMarginInches10 / 10;
    return RECT{margin, margin, pageWidth - margin, pageHeight - margin};
}

void PaintPreview(HWND hwnd, const PreviewState& p) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
    const TextBuffer* text = text_view::Buffer(p.view);
    // A letter-sized sheet at the screen's resolution, scaled to fit; blank for a window without a text.
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    const int sheetW = dpi * 85 / 10, sheetH = dpi * 11;
    // The tighter side decides, with 10 pixels kept free at each of its ends: at 96 dpi the sheet
    // is 816 by 1056, and a client area of 428 by 800 gives a scale of 0.5 and a sheet of 408 by
    // 528.
    const double scale = std::min((client.right - 20) / static_cast<double>(sheetW),
                                  (client.bottom - 20) / static_cast<double>(sheetH));
    const int w = static_cast<int>(sheetW * scale), h = static_cast<int>(sheetH * scale);
    const int x = (client.right - w) / 2, y = (client.bottom - h) / 2;
    RECT sheet{x, y, x + w, y + h};
    FillRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (p.drawing) {
        const RECT area = PageArea(sheetW, sheetH, dpi);
        const RECT target{x + static_cast<int>(area.left * scale), y + static_cast<int>(area.top * scale),
                          x + static_cast<int>(area.right * scale), y + static_cast<int>(area.bottom * scale)};
        DrawPicture(dc, p.drawing, p.size, target);
    } else if (text) {
        const int saved = SaveDC(dc);
        // The text is laid out in the units of the full-size sheet, and the mapping shrinks it to
        // the window.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, sheetW, sheetH, nullptr);
        SetViewportExtEx(dc, w, h, nullptr);
        SetViewportOrgEx(dc, x, y, nullptr);
        const Layout layout(dc, sheetH);
        layout.DrawPage(dc, *text, p.page);
        RestoreDC(dc, saved);
    }
    EndPaint(hwnd, &ps);
}

std::size_t PreviewPages(HWND hwnd, const PreviewState& p) {
    const TextBuffer* text = text_view::Buffer(p.view);
    if (!text || p.drawing) {
        return 1;
    }
    HDC dc = GetDC(hwnd);
    const Layout layout(dc, GetDeviceCaps(dc, LOGPIXELSY) * 11);
    ReleaseDC(hwnd, dc);
    return std::max<std::size_t>(1, layout.Pages(*text));
}

void TitlePreview(HWND hwnd, const PreviewState& p) {
    const std::wstring title = L"Print preview - page " + std::to_wstring(p.page + 1) + L" of " +
                               std::to_wstring(PreviewPages(hwnd, p)) + L" (Page Up, Page Down, Esc)";
    SetWindowTextW(hwnd, title.c_str());
}

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* p = reinterpret_cast<PreviewState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams));
        break;
    case WM_PAINT:
        if (p) {
            PaintPreview(hwnd, *p);
            return 0;
        }
        break;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_KEYDOWN:
        if (p && (wp == VK_NEXT || wp == VK_PRIOR)) {
            const std::size_t pages = PreviewPages(hwnd, *p);
            // With 3 pages, Page Down stays at 2 and Page Up at 0; page is unsigned, so 0 is
            // checked before subtracting. The count is taken anew on each key, as the text may
            // have changed.
            p->page = wp == VK_NEXT ? std::min(pages - 1, p->page + 1) : (p->page ? p->page - 1 : 0);
            TitlePreview(hwnd, *p);
            InvalidateRect(hwnd, nullptr, FALSE);
        } else if (wp == VK_ESCAPE) {
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_NCDESTROY:
        delete p;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}


// Prints pages, each drawn by page(dc, n); a print that fails halfway is aborted.
void PrintPages(HWND owner, bool ask, std::size_t (*count)(HDC, const void*),
                void (*page)(HDC, std::size_t, const void*), const void* what) {
    HDC dc = PrinterDc(GetAncestor(owner, GA_ROOT), ask);
    if (!dc) {
        return;
    }
    // The window's title, cut to 255 characters, names the job in the print queue.
    wchar_t title[256] = L"";
    GetWindowTextW(owner, title, 256);
    DOCINFOW info{sizeof info, title, nullptr, nullptr, 0};
    if (StartDocW(dc, &info) > 0) {
        // Counted on the printer's own context, because its resolution and page height decide the
        // layout. At least one page is printed.
        const std::size_t pages = std::max<std::size_t>(1, count(dc, what));
        bool ok = true;
        for (std::size_t n = 0; n < pages && ok; ++n) {
            ok = StartPage(dc) > 0;
            if (ok) {
                page(dc, n, what);
                ok = EndPage(dc) > 0;
            }
        }
        if (ok) {
            EndDoc(dc);
        } else {
            AbortDoc(dc);
        }
    }
    DeleteDC(dc);
}

void OpenPreview(HWND owner, PreviewState* p) {
    static bool registered = false;
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PreviewProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = printing::kPreviewClass;
        registered = RegisterClassW(&wc) != 0;
    }
    HWND hwnd = CreateWindowExW(0, printing::kPreviewClass, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                CW_USEDEFAULT, 640, 800, GetAncestor(owner, GA_ROOT), nullptr, instance, p);
    if (!hwnd) {
        delete p;
        return;
    }
    TitlePreview(hwnd, *p);
}

struct PictureJob {
    // A reference is enough, as the job is used only while PrintDrawing waits for PrintPages to
    // return.
    const printing::Drawing& drawing;
    SIZE size;
};

}  // namespace

namespace printing {

void Print(HWND owner, HWND view, bool ask) {
    // A window without a text (a Controller window) prints one blank page.
    const TextBuffer* text = text_view::Buffer(view);
    PrintPages(
        owner, ask,
        [](HDC dc, const void* what) -> std::size_t {
            const auto* t = static_cast<const TextBuffer*>(what);
            // A layout is built for the count and again for each page; the same context and height
            // give the same lines per page, so the page numbers agree.
            return t ? Layout(dc, GetDeviceCaps(dc, VERTRES)).Pages(*t) : 1;
        },
        [](HDC dc, std::size_t n, const void* what) {
            if (const auto* t = static_cast<const TextBuffer*>(what)) {
                Layout(dc, GetDeviceCaps(dc, VERTRES)).DrawPage(dc, *t, n);
            }
        },
        text);
}

void Preview(HWND owner, HWND view) { OpenPreview(owner, new PreviewState{view, {}, {}}); }

void PrintDrawing(HWND owner, const Drawing& drawing, SIZE size, bool ask) {
    const PictureJob job{drawing, size};
    PrintPages(
        owner, ask, [](HDC, const void*) -> std::size_t { return 1; },
        [](HDC dc, std::size_t, const void* what) {
            const auto* j = static_cast<const PictureJob*>(what);
            DrawPicture(dc, j->drawing, j->size,
                        PageArea(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, LOGPIXELSX)));
        },
        &job);
}

void PreviewDrawing(HWND owner, const Drawing& drawing, SIZE size) {
    // The state keeps its own copy of the drawing, since the window outlives this call.
    OpenPreview(owner, new PreviewState{nullptr, drawing, size});
}

void Setup(HWND owner) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.hDevMode = g_devMode;
    pd.hDevNames = g_devNames;
    pd.Flags = PD_PRINTSETUP;
    // A cancelled dialog leaves the earlier choice in place.
    if (PrintDlgW(&pd)) {
        g_devMode = pd.hDevMode;
        g_devNames = pd.hDevNames;
    }
}

}  // namespace printing
