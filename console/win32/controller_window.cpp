/*
 * Runs an MDI child window that holds a tab control with one page per tab and scrolls this form
 * when the window is too small for it. Build makes the controls when the window is created,
 * SizeTheForm works out the form's size and PlacePages puts the pages below the tabs. After that,
 * sizing, scroll bars, wheel and ScrollIntoView all change only the wanted scroll position and
 * leave it to UpdateScroll to limit it and move the tab control. The state is a Controller on the
 * heap, owned by the window from WM_CREATE to WM_NCDESTROY.
 */
#include "controller_window.h"

#include "app_messages.h"
#include "console_core/page_set.h"
#include "latin1.h"
#include "mdi_child.h"
#include "page_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

namespace {

constexpr int kTabX = 5, kTabY = 5, kTabWidth = 540, kTabHeight = 370;  // dialog units of the form
constexpr int kFormWidth = 550, kFormHeight = 416;
constexpr int kMargin = 5;          // dialog units around the tab control
constexpr int kPageRowHeight = 20;  // pixels at 96 DPI below the tabs per row of tabs
constexpr int kPageX = 5;           // pixels at 96 DPI from the tab control's left

// The form is larger than the window as often as not (a small screen, a
// restored window): the window scrolls it, as a form view does.
struct Controller {
    HWND tab = nullptr;
    // In the order of PageSet(), which is also the order of the tabs, so a tab's index finds its
    // page.
    std::array<HWND, kPageSetSize> pages{};
    SIZE form{};    // pixels
    POINT tabAt{};  // the tab control's place in the form, pixels
    // How far the form is shifted left and up, in pixels; other code may set it out of range as
    // long as UpdateScroll follows.
    POINT scroll{};
};

// Null before WM_CREATE has stored the state and again after WM_NCDESTROY, so callers test the
// result.
Controller* Get(HWND hwnd) { return reinterpret_cast<Controller*>(GetWindowLongPtrW(hwnd, 0)); }

// Dialog units depend on the dialog's font, so this needs a real dialog window; callers pass the
// first page, which must exist by then.
RECT DialogRect(HWND dialog, int x, int y, int width, int height) {
    RECT r{x, y, x + width, y + height};
    MapDialogRect(dialog, &r);
    return r;
}

int Dpi(HWND window) {
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi > 0 ? dpi : 96;
}

// Below the tab rows: 20 pixels per row at 96 DPI, as many more as the font grows,
// and never onto the tabs themselves.
int PageTop(const Controller& c, int dpi) {
    // Two rows at 144 DPI give 2 * 30 = 60 pixels, unless the tab control itself reports that its
    // display area starts lower.
    const int rows = static_cast<int>(SendMessageW(c.tab, TCM_GETROWCOUNT, 0, 0));
    RECT display{};
    GetClientRect(c.tab, &display);
    TabCtrl_AdjustRect(c.tab, FALSE, &display);
    return std::max<int>(rows * MulDiv(kPageRowHeight, dpi, 96), display.top);
}

void PlacePages(const Controller& c) {
    const int dpi = Dpi(c.tab);
    const int y = PageTop(c, dpi);
    // With no tab selected this is -1, which matches no page, so all of them are hidden.
    const int current = TabCtrl_GetCurSel(c.tab);
    for (int i = 0; i < static_cast<int>(kPageSetSize); ++i) {
        SetWindowPos(c.pages[i], HWND_TOP, MulDiv(kPageX, dpi, 96), y, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | (i == current ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

// The tab control as large as the form's, and larger where the pages and the
// rows of tabs need it, so that every title and every page lies inside it.
void SizeTheForm(Controller& c) {
    const int dpi = Dpi(c.tab);
    const RECT tab = DialogRect(c.pages[0], kTabX, kTabY, kTabWidth, kTabHeight);
    const RECT margin = DialogRect(c.pages[0], 0, 0, kMargin, kMargin);
    const RECT form = DialogRect(c.pages[0], 0, 0, kFormWidth, kFormHeight);
    SIZE pages{};
    for (HWND page : c.pages) {
        RECT r{};
        GetWindowRect(page, &r);
        pages.cx = std::max(pages.cx, r.right - r.left);
        pages.cy = std::max(pages.cy, r.bottom - r.top);
    }
    const int width = std::max<int>(tab.right - tab.left, MulDiv(kPageX, dpi, 96) * 2 + pages.cx);
    // The width is applied before the height is worked out, because it decides how the tabs wrap
    // into rows and PageTop asks the control for its row count.
    MoveWindow(c.tab, tab.left, tab.top, width, tab.bottom - tab.top, FALSE);
    const int height = std::max<int>(tab.bottom - tab.top, PageTop(c, dpi) + pages.cy + margin.bottom);
    MoveWindow(c.tab, tab.left, tab.top, width, height, FALSE);
    c.tabAt = {tab.left, tab.top};
    // The form reaches at least one margin beyond the tab control, also where that has outgrown
    // the form's nominal size.
    c.form = {std::max<LONG>(form.right, tab.left + width + margin.right),
              std::max<LONG>(form.bottom, tab.top + height + margin.bottom)};
}

// The pages come before the tabs' font and geometry, as both are taken from the first page. On
// false the window is left half built, and WM_CREATE then refuses it, which leads to the cleanup
// in WM_NCDESTROY.
bool Build(HWND hwnd, Controller& c) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
    c.tab = CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"Tab1", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_MULTILINE,
                            0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controller_window::kTabControlId)),
                            instance, nullptr);
    if (!c.tab) {
        return false;
    }
    const auto pages = PageSet();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        c.pages[i] = page_window::Create(c.tab, hwnd, pages[i].build());
        if (!c.pages[i]) {
            return false;
        }
    }
    // The form's geometry in the pages' dialog units; the tabs speak the pages' font.
    SendMessageW(c.tab, WM_SETFONT, SendMessageW(c.pages[0], WM_GETFONT, 0, 0), FALSE);
    const RECT tab = DialogRect(c.pages[0], kTabX, kTabY, kTabWidth, kTabHeight);
    MoveWindow(c.tab, tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top, FALSE);
    TabCtrl_DeleteAllItems(c.tab);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A local string, because TCITEMW wants a writable pointer; the control copies the text
        // while it handles the message.
        std::wstring title = Widen(pages[i].title);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        SendMessageW(c.tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    TabCtrl_SetCurSel(c.tab, 0);
    // Sized only now that the titles are in, since they determine the number of rows, and before
    // PlacePages, which depends on the final rows.
    SizeTheForm(c);
    PlacePages(c);
    return true;
}

// Scroll bars where the client area is smaller than the form; the tab control moves under them.
void UpdateScroll(HWND hwnd, Controller& c) {
    // The client area without the bars, then each bar the form needs, and the room it takes.
    RECT client{};
    GetClientRect(hwnd, &client);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
    // Bars now showing are added back, so the outcome does not depend on them. This matters
    // because showing or hiding a bar below can send WM_SIZE and re-enter this function, which
    // must then reach the same choice.
    SIZE room{client.right + (style & WS_VSCROLL ? vbar : 0), client.bottom + (style & WS_HSCROLL ? hbar : 0)};
    bool across = c.form.cx > room.cx, down = c.form.cy > room.cy;
    // One bar can make the other necessary. With 17-pixel bars, a form of 800 x 600 in a room of
    // 810 x 500 needs the vertical bar; that leaves 793 pixels across, so the horizontal one is
    // needed too.
    across = across || (down && c.form.cx > room.cx - vbar);
    down = down || (across && c.form.cy > room.cy - hbar);
    const SIZE shown{room.cx - (down ? vbar : 0), room.cy - (across ? hbar : 0)};
    for (const int bar : {SB_HORZ, SB_VERT}) {
        const bool needed = bar == SB_HORZ ? across : down;
        const int size = bar == SB_HORZ ? c.form.cx : c.form.cy;
        const int page = bar == SB_HORZ ? shown.cx : shown.cy;
        LONG& at = bar == SB_HORZ ? c.scroll.x : c.scroll.y;
        // Pulls the position back into range after the window has grown or a caller has overshot:
        // a form 600 high with 483 shown scrolls to 117 at most.
        at = needed ? std::clamp<LONG>(at, 0, std::max(0, size - page)) : 0;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // The range is inclusive, hence size - 1; Windows itself stops the thumb a page short of
        // its end.
        info.nMax = needed ? size - 1 : 0;
        info.nPage = needed ? static_cast<UINT>(std::max(0, page)) : 0;
        info.nPos = at;
        SetScrollInfo(hwnd, bar, &info, TRUE);
        ShowScrollBar(hwnd, bar, needed);
    }
    SetWindowPos(c.tab, nullptr, c.tabAt.x - c.scroll.x, c.tabAt.y - c.scroll.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnScroll(HWND hwnd, Controller& c, int bar, WPARAM wp) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &info);
    // A line step is 16 pixels at 96 DPI, so 24 at 144 DPI.
    const int line = MulDiv(16, Dpi(hwnd), 96);
    int at = bar == SB_HORZ ? c.scroll.x : c.scroll.y;
    switch (LOWORD(wp)) {
    // The horizontal codes have the same values as the vertical ones, so these cases serve both
    // bars.
    case SB_LINEUP: at -= line; break;
    case SB_LINEDOWN: at += line; break;
    case SB_PAGEUP: at -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: at += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    // Taken from SCROLLINFO because the message itself carries only 16 bits of the position.
    case SB_THUMBPOSITION: at = info.nTrackPos; break;
    case SB_TOP: at = 0; break;
    case SB_BOTTOM: at = info.nMax; break;
    default: return;
    }
    (bar == SB_HORZ ? c.scroll.x : c.scroll.y) = at;
    // Limits the new position too; SB_BOTTOM, for one, asks for the end of the range, which lies
    // beyond the last valid position.
    UpdateScroll(hwnd, c);
}

void CopyHandle(const Controller& c, const std::string& text) {
    const std::wstring shown = Widen(text);
    // Pages behind other tabs are written as well, not just the visible one.
    for (HWND page : c.pages) {
        for (int id : page_window::HandleFields(page)) {
            SetDlgItemTextW(page, id, shown.c_str());
        }
    }
}

LRESULT OnNotify(Controller& c, const NMHDR& n) {
    if (n.hwndFrom != c.tab) {
        return 0;
    }
    const int current = TabCtrl_GetCurSel(c.tab);
    if (current >= 0 && current < static_cast<int>(kPageSetSize)) {
        // TCN_SELCHANGING arrives while the old tab is still selected and TCN_SELCHANGE once the
        // new one is, so the same index hides the old page and then shows the new. Returning 0
        // lets the change go ahead.
        if (n.code == TCN_SELCHANGING) {
            ShowWindow(c.pages[current], SW_HIDE);
        } else if (n.code == TCN_SELCHANGE) {
            ShowWindow(c.pages[current], SW_SHOW);
        }
    }
    return 0;
}

LRESULT CALLBACK ControllerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Controller* c = Get(hwnd);
    switch (msg) {
    case WM_CREATE: {
        c = new Controller;
        // Stored before Build, so that WM_NCDESTROY finds and frees the state if Build fails and
        // -1 makes Windows destroy the window.
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(c));
        AttachCreatedDocument(hwnd, lp);
        if (!Build(hwnd, *c)) {
            return -1;
        }
        break;
    }
    case WM_SIZE:
        if (c) {
            UpdateScroll(hwnd, *c);
        }
        // Goes on to DefMDIChildProcW, which needs WM_SIZE to keep track of maximized children.
        break;
    case WM_GETMINMAXINFO: return ChildMinMaxInfo(hwnd, wp, lp);
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (c) {
            OnScroll(hwnd, *c, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, wp);
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        if (c) {
            // Three lines a notch, up or down.
            const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
            for (int i = 0; i < std::abs(notches) * 3; ++i) {
                OnScroll(hwnd, *c, SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
            }
            return 0;
        }
        break;
    case WM_NOTIFY:
        if (c) {
            return OnNotify(*c, *reinterpret_cast<const NMHDR*>(lp));
        }
        break;
    case kCopyHandleToAllPages:
        if (c) {
            // The string stays the sender's and is read only during this call.
            CopyHandle(*c, *reinterpret_cast<const std::string*>(lp));
        }
        return 0;
    case WM_NCDESTROY:
        DetachDocument(hwnd);
        delete c;
        // Cleared so that Get returns null for anything that still arrives after the delete.
        SetWindowLongPtrW(hwnd, 0, 0);
        // Posted rather than sent, so the frame reacts after this message has been dealt with.
        PostMessageW(GetAncestor(hwnd, GA_ROOT), kChildClosed, 0, 0);
        break;
    default: break;
    }
    return DefMDIChildProcW(hwnd, msg, wp, lp);
}

}  // namespace

namespace controller_window {

// The extra window bytes hold the Controller pointer that Get reads at offset 0.
bool Register(HINSTANCE instance, HICON icon) {
    return RegisterChildClass(instance, kClassName, ControllerProc, icon, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                              sizeof(void*));
}

SIZE DefaultSize(HWND controller) {
    const Controller* c = Get(controller);
    RECT size{0, 0, c ? c->form.cx : 0, c ? c->form.cy : 0};
    AdjustWindowRectEx(&size, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_MDICHILD);
    return {size.right - size.left, size.bottom - size.top};
}

HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized) {
    HWND hwnd = CreateChildWindow(kClassName, mdiClient, document, false, WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL);
    if (Controller* c = hwnd ? Get(hwnd) : nullptr) {
        // As large as the form, where the frame allows it: a whole page in sight.
        FitChildWindow(hwnd, mdiClient, DefaultSize(hwnd));
        // Sets the bars even if fitting left the size unchanged and so brought no WM_SIZE.
        UpdateScroll(hwnd, *c);
        if (maximized) {
            SendMessageW(mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
        }
    }
    return hwnd;
}

void ScrollIntoView(HWND controller, HWND control) {
    Controller* c = Get(controller);
    if (!c || !control || !IsChild(controller, control)) {
        return;
    }
    RECT r{}, client{};
    GetWindowRect(control, &r);
    // Maps the rectangle's two corners from the screen to the window's client area.
    MapWindowPoints(nullptr, controller, reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(controller, &client);
    // The least move that shows the whole control, its left and top first.
    const auto shift = [](LONG from, LONG to, LONG size) {
        // In a client width of 400, a control from 300 to 420 moves by 20. One from 50 to 500 does
        // not fit; moving by 100 would hide its left edge, so it moves by 50. One starting at -30
        // moves back by 30.
        LONG by = to > size ? to - size : 0;
        return from - by < 0 ? from : by;
    };
    c->scroll.x += shift(r.left, r.right, client.right);
    c->scroll.y += shift(r.top, r.bottom, client.bottom);
    UpdateScroll(controller, *c);
}

HWND Page(HWND controller, int tab) {
    const Controller* c = Get(controller);
    return c && tab >= 0 && tab < static_cast<int>(kPageSetSize) ? c->pages[static_cast<std::size_t>(tab)] : nullptr;
}

}  // namespace controller_window
