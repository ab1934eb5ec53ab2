#include "mdi_child.h"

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
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | extraStyle | (maximized ? WS_MAXIMIZE : 0);
    return CreateMDIWindowW(className, document->title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, mdiClient, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mdiClient, GWLP_HINSTANCE)),
                            reinterpret_cast<LPARAM>(&document));
}

DocumentRef AttachCreatedDocument(HWND child, LPARAM createParameter) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(createParameter);
    const auto* mdi = static_cast<const MDICREATESTRUCTW*>(create->lpCreateParams);
    const DocumentRef document = *reinterpret_cast<const DocumentRef*>(mdi->lParam);
    AttachDocument(child, document);
    return document;
}
