#pragma once
// The "Result" window: an MDI child showing one text in a text view, with the
// edit commands, find and replace, print and preview, save and save as, and,
// for a listing of buffered points, "Plot" and "Save points as CSV…" in its
// context menu.

#include "document.h"
#include "text_view.h"

#include <windows.h>

namespace result_window {

inline constexpr wchar_t kClassName[] = L"ZDS4Result";
inline constexpr int kViewId = 0xE900;  // the view's id in its frame, as a framework's first pane has

// Context menu commands.
inline constexpr int kPlotCommand = 0x7F01;
inline constexpr int kCsvCommand = 0x7F02;
inline constexpr int kFindCommand = text_view::kFindCommand;
inline constexpr int kReplaceCommand = text_view::kReplaceCommand;
inline constexpr int kFindNextCommand = text_view::kFindNextCommand;
inline constexpr int kSelectAllCommand = 0x7F05;

bool Register(HINSTANCE instance, HICON icon);
// A window on the document, showing text (the document's listing text with "\r\n" when null).
HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized);

HWND View(HWND resultWindow);
// The points the window's text lists now: the listing's own while the text is
// as it opened, parsed again once the operator has changed it.
ListingRef CurrentListing(HWND resultWindow);

}  // namespace result_window
