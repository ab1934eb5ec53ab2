#pragma once
// The MDI main frame: menus, accelerators, status bar with prompts and key
// indicators, the Window menu, and the commands of the application and the
// frame (New creation, Open, Printer setting, version box, Exit, Status bar,
// the Window commands). Document commands go to the active window.

#include "app_messages.h"

#include <windows.h>

#include <string>

namespace main_frame {

inline constexpr wchar_t kClassName[] = L"ZDS4MainFrame";
inline constexpr int kStatusBarId = 59393;  // ID_VIEW_STATUS_BAR
inline constexpr int kMdiClientId = 0xE900;
inline constexpr int kFirstMdiChild = 0xFF00;

bool Register(HINSTANCE instance);
HWND Create(HINSTANCE instance);

// A new untitled document of the kind in a new window; null on failure.
HWND NewDocument(HWND frame, ChildKind kind);
// Opens a file: an empty file as a "Controller" document, anything else as
// a "Result" text. Tells the operator why when it cannot; null then.
HWND OpenFile(HWND frame, const std::wstring& path);
// From now on "New creation" offers "Result" beside "Controller".
void OfferResultKind(HWND frame);

// Keyboard handling of the program's message loop: accelerators, the MDI
// keys, the find dialog and the page in sight. True when the message was used.
bool TranslateFrameMessage(HWND frame, MSG& msg);

HWND MdiClient(HWND frame);
HWND StatusBar(HWND frame);

}  // namespace main_frame
