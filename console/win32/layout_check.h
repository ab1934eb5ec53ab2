#pragma once
// Whether an operator can read and reach every part of a Controller window:
// every text of a page whole in its control, every tab title whole on its
// tab, every control inside what scrolling brings into sight. Used by the
// console's self-test and, from another process, by its outside test; both
// hand in the font the texts are drawn in and the rectangles as they are
// read, so that the rules are written once.

#include <windows.h>

#include <string>
#include <vector>

namespace layout_check {

// The client height a push button needs to show its text whole at a client
// width, in the font selected into dc: its lines as the button wraps them, a
// second time within the width the first wrap took (as it draws them), and
// its edges; INT_MAX when a word is wider than the width.
int ButtonHeightFor(HDC dc, const std::wstring& text, int clientWidth);

// A text and the rectangle (client pixels) it is drawn in.
enum class TextKind { Label, Button, GroupTitle, TabTitle };

struct ShownText {
    TextKind kind;
    std::wstring text;
    RECT box;  // the control's client rectangle; for a tab title, its item rectangle
    HWND control = nullptr;
};

// What a text of the kind needs around it inside its box, in pixels at the DC's resolution.
int Padding(TextKind kind, HDC dc);

// The problem with a text drawn in font on dc inside its box, or an empty string when it shows whole:
// a word wider than the box, or more lines than the box holds. A button is
// also asked how tall its text is at its width (through process, the owner of
// the button, or null for this one), since it draws inside margins of its own.
std::string CutText(HDC dc, HFONT font, const ShownText& shown, HANDLE process = nullptr);

// The rectangle scrolling can bring into sight, in the same coordinates as the
// controls' rectangles: the client area at scroll position 0, grown by the
// farthest scroll. A rectangle is reachable when it lies inside it and is no
// larger than the client area.
bool Reachable(const RECT& control, const RECT& extent, SIZE client);
// Whether a control must fit the client area whole to be read: not a group box,
// which only frames controls that are checked themselves.
bool MustShowWhole(HWND control);

// The visible texts of a page's controls (labels, buttons, group titles), with
// their client rectangles. The controls are read by window class and style, so
// that this works on a window of another process too.
std::vector<ShownText> PageTexts(HWND page);

// The tab titles and item rectangles of a tab control, read through the
// process that owns it (process: that process's handle, or null for this one).
std::vector<ShownText> TabTexts(HWND tab, HANDLE process);

// Narrow text for reports.
std::string Narrow(const std::wstring& text);

}  // namespace layout_check
