#pragma once
// The Result window's text view: a window class of our own that draws only the
// lines in sight, so that a listing of 100 000 lines opens at once. It answers
// the edit control's messages (WM_GETTEXT, WM_SETTEXT, EM_GETSEL, EM_SETSEL,
// WM_COPY, WM_CUT, WM_PASTE, WM_UNDO, EM_CANUNDO, EM_GETMODIFY, EM_SETMODIFY,
// EM_GETLINECOUNT, EM_REPLACESEL), so screen readers, tests and the frame treat
// it like one.

#include <windows.h>

#include <string>

class TextBuffer;

namespace text_view {

inline constexpr wchar_t kClassName[] = L"ZDS4TextView";

bool Register(HINSTANCE instance);
HWND Create(HWND parent, int id);

// The view's text buffer, for find, replace and printing.
TextBuffer* Buffer(HWND view);
// Selects [from, to) given as positions of the buffer and scrolls it into sight.
void Select(HWND view, std::size_t fromLine, std::size_t fromColumn, std::size_t toLine, std::size_t toColumn);

// Commands the view asks of its parent (WM_COMMAND) for Ctrl+F, Ctrl+H and F3.
inline constexpr int kFindCommand = 0x7F03;
inline constexpr int kReplaceCommand = 0x7F04;
inline constexpr int kFindNextCommand = 0x7F06;

// Notification code (WM_COMMAND from the view's id) when the text changes.
inline constexpr int kChanged = EN_CHANGE;

}  // namespace text_view
