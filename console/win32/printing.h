#pragma once
// Printing of a text view's lines, and its print preview: the same page
// layout on a printer and, scaled, on screen.

#include <windows.h>

namespace printing {

// Prints the view's text; with ask, through the print dialog, else on the default printer.
void Print(HWND owner, HWND view, bool ask);
// Opens the preview window of the view's text.
void Preview(HWND owner, HWND view);
// The printer set-up dialog; its choices hold for later prints.
void Setup(HWND owner);

inline constexpr wchar_t kPreviewClass[] = L"ZDS4PrintPreview";

}  // namespace printing
