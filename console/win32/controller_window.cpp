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
constexpr int kPageRowHeight = 20;  // pixels below the tabs per row of tabs

struct Controller {
    HWND tab = nullptr;
    std::array<HWND, kPageSetSize> pages{};
};

Controller* Get(HWND hwnd) { return reinterpret_cast<Controller*>(GetWindowLongPtrW(hwnd, 0)); }

RECT DialogRect(HWND dialog, int x, int y, int width, int height) {
    RECT r{x, y, x + width, y + height};
    MapDialogRect(dialog, &r);
    return r;
}

void PlacePages(const Controller& c) {
    const int y = static_cast<int>(SendMessageW(c.tab, TCM_GETROWCOUNT, 0, 0)) * kPageRowHeight;
    const int current = TabCtrl_GetCurSel(c.tab);
    for (int i = 0; i < static_cast<int>(kPageSetSize); ++i) {
        SetWindowPos(c.pages[i], HWND_TOP, 5, y, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | (i == current ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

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
        std::wstring title = Widen(pages[i].title);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        SendMessageW(c.tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    TabCtrl_SetCurSel(c.tab, 0);
    PlacePages(c);
    return true;
}

void CopyHandle(const Controller& c, const std::string& text) {
    const std::wstring shown = Widen(text);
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
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(c));
        AttachCreatedDocument(hwnd, lp);
        if (!Build(hwnd, *c)) {
            return -1;
        }
        break;
    }
    case WM_NOTIFY:
        if (c) {
            return OnNotify(*c, *reinterpret_cast<const NMHDR*>(lp));
        }
        break;
    case kCopyHandleToAllPages:
        if (c) {
            CopyHandle(*c, *reinterpret_cast<const std::string*>(lp));
        }
        return 0;
    case WM_NCDESTROY:
        DetachDocument(hwnd);
        delete c;
        SetWindowLongPtrW(hwnd, 0, 0);
        PostMessageW(GetAncestor(hwnd, GA_ROOT), kChildClosed, 0, 0);
        break;
    default: break;
    }
    return DefMDIChildProcW(hwnd, msg, wp, lp);
}

}  // namespace

namespace controller_window {

bool Register(HINSTANCE instance, HICON icon) {
    return RegisterChildClass(instance, kClassName, ControllerProc, icon, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                              sizeof(void*));
}

HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized) {
    HWND hwnd = CreateChildWindow(kClassName, mdiClient, document, maximized, WS_CLIPCHILDREN);
    const Controller* c = hwnd ? Get(hwnd) : nullptr;
    if (c && !maximized) {
        // Shrink to fit the form, never grow.
        RECT form = DialogRect(c->pages[0], 0, 0, kFormWidth, kFormHeight);
        AdjustWindowRectEx(&form, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_MDICHILD);
        RECT now;
        GetWindowRect(hwnd, &now);
        SetWindowPos(hwnd, nullptr, 0, 0, std::min(now.right - now.left, form.right - form.left),
                     std::min(now.bottom - now.top, form.bottom - form.top), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return hwnd;
}

HWND Page(HWND controller, int tab) {
    const Controller* c = Get(controller);
    return c && tab >= 0 && tab < static_cast<int>(kPageSetSize) ? c->pages[static_cast<std::size_t>(tab)] : nullptr;
}

}  // namespace controller_window
