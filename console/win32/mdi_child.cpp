#include "mdi_child.h"

#include <algorithm>

bool RegisterChildClass(HINSTANCE instance, const wchar_t* className, WNDPROC proc, HICON icon, HBRUSH background,
                        int extraBytes) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return RegisterClassW(&wc) != 0;
}

HWND CreateChildWindow(const wchar_t* className, HWND mdiClient, const DocumentRef& document, bool maximized,
                       DWORD extraStyle) {
    // Made in its restored size first, so that restoring it later gives that size back.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | extraStyle;
    HWND child = CreateMDIWindowW(className, document->title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, mdiClient,
                                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mdiClient, GWLP_HINSTANCE)),
                                  reinterpret_cast<LPARAM>(&document));
    if (child && maximized) {
        SendMessageW(mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    }
    return child;
}

DocumentRef AttachCreatedDocument(HWND child, LPARAM createParameter) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(createParameter);
    const auto* mdi = static_cast<const MDICREATESTRUCTW*>(create->lpCreateParams);
    const DocumentRef document = *reinterpret_cast<const DocumentRef*>(mdi->lParam);
    AttachDocument(child, document);
    return document;
}

void FitChildWindow(HWND child, HWND mdiClient, SIZE wanted) {
    RECT area{}, now{};
    GetClientRect(mdiClient, &area);
    GetWindowRect(child, &now);
    MapWindowPoints(nullptr, mdiClient, reinterpret_cast<POINT*>(&now), 2);
    if (area.right <= 0 || area.bottom <= 0) {
        area.right = wanted.cx;  // a client area not laid out yet limits nothing
        area.bottom = wanted.cy;
    }
    const int width = std::min<int>(wanted.cx, area.right), height = std::min<int>(wanted.cy, area.bottom);
    // Where the cascade put it, moved back as far as it must to lie inside the area.
    const int x = std::max(0, std::min<int>(now.left, area.right - width));
    const int y = std::max(0, std::min<int>(now.top, area.bottom - height));
    SetWindowPos(child, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ChildMinMaxInfo(HWND child, WPARAM wp, LPARAM lp) {
    const LRESULT result = DefMDIChildProcW(child, WM_GETMINMAXINFO, wp, lp);
    // Restored, a window shows its caption buttons and some of what it holds.
    HDC dc = GetDC(child);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(child, dc);
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, MulDiv(kUsableWidth, dpi, 96));
    info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, MulDiv(kUsableHeight, dpi, 96));
    return result;
}
