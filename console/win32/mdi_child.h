#pragma once
// What the console's MDI window kinds share: their window class, their
// creation on a document, and the document handed to WM_CREATE.

#include "document.h"

#include <windows.h>

bool RegisterChildClass(HINSTANCE instance, const wchar_t* className, WNDPROC proc, HICON icon, HBRUSH background = nullptr,
                        int extraBytes = 0);
// An MDI child of the class on the document, in the default restored size, then maximized when asked.
HWND CreateChildWindow(const wchar_t* className, HWND mdiClient, const DocumentRef& document, bool maximized,
                       DWORD extraStyle = 0);
// In WM_CREATE of such a window: binds the document it was created on to it, and returns it.
DocumentRef AttachCreatedDocument(HWND child, LPARAM createParameter);

// Sizes a new child to wanted, or to the MDI client area where that is smaller, inside the area.
void FitChildWindow(HWND child, HWND mdiClient, SIZE wanted);

// The smallest restored size a child takes (pixels at 96 DPI).
inline constexpr int kUsableWidth = 240, kUsableHeight = 160;
// A child's answer to WM_GETMINMAXINFO: the MDI sizes, with a restored size of at least that.
LRESULT ChildMinMaxInfo(HWND child, WPARAM wp, LPARAM lp);
