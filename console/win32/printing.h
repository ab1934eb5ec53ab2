#pragma once
// Printing of a text view's lines or of a picture (a plot), and their print
// preview: the same page layout on a printer and, scaled, on screen.

#include <windows.h>

#include <functional>

namespace printing {

// Draws a one-page picture into a device context, filling the rectangle (logical units).
using Drawing = std::function<void(HDC dc, const RECT& area)>;

// Prints the view's text; with ask, through the print dialog, else on the default printer.
void Print(HWND owner, HWND view, bool ask);
// Opens the preview window of the view's text.
void Preview(HWND owner, HWND view);
// Prints a picture on one page, and previews it; the picture keeps its
// proportions of width by height, scaled to the page's width.
void PrintDrawing(HWND owner, const Drawing& drawing, SIZE size, bool ask);
void PreviewDrawing(HWND owner, const Drawing& drawing, SIZE size);
// The printer set-up dialog; its choices hold for later prints.
void Setup(HWND owner);

inline constexpr wchar_t kPreviewClass[] = L"ZDS4PrintPreview";

}  // namespace printing
