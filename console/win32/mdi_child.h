#pragma once
// What the console's MDI window kinds share: their window class, their
// creation on a document, and the document handed to WM_CREATE.

#include "document.h"

#include <windows.h>

bool RegisterChildClass(HINSTANCE instance, const wchar_t* className, WNDPROC proc, HICON icon, HBRUSH background = nullptr,
                        int extraBytes = 0);
// An MDI child of the class on the document; the first window of the program opens maximized.
HWND CreateChildWindow(const wchar_t* className, HWND mdiClient, const DocumentRef& document, bool maximized,
                       DWORD extraStyle = 0);
// In WM_CREATE of such a window: binds the document it was created on to it, and returns it.
DocumentRef AttachCreatedDocument(HWND child, LPARAM createParameter);
