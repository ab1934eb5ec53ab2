/*
 * Implements a multi-line text window that answers the standard edit control messages on top of a
 * TextBuffer. The window procedure finds its View in the window's extra bytes and hands input to
 * small functions: typing and pasting go through ReplaceSelection, which edits the buffer, moves
 * the caret, and notifies the parent through Changed, while plain movement goes through SetCaret.
 * Both finish in ShowCaretLine, which scrolls and then places the system caret. Drawing and hit
 * testing assume a fixed-pitch font, so a position is a cell number times the cell size. Register
 * has to succeed before Create can be used.
 */
#include "text_view.h"

#include "text_buffer.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>

namespace {

// The state of one window, allocated in WM_NCCREATE and deleted in WM_NCDESTROY. Caret and anchor
// have to lie within the text whenever other functions run, since they index lines without
// checking.
struct View {
    HWND hwnd = nullptr;
    TextBuffer text;
    TextPos caret, anchor;  // the selection runs from anchor to caret
    std::size_t top = 0;    // first line in sight
    // Counts screen columns, whereas TextPos::column counts characters; ColumnOf and IndexOfColumn
    // convert where tabs make the two differ.
    std::size_t left = 0;   // first column in sight
    HFONT font = nullptr;
    int lineHeight = 16, charWidth = 8;
    bool modified = false;
    bool dragging = false;

    std::size_t LinesInSight() const {
        RECT r;
        GetClientRect(hwnd, &r);
        // Counts whole lines, so a row cut off at the bottom is left out. The minimum of 1 covers
        // a window with no height, as Create makes it, and keeps paging and scrolling arithmetic
        // from going below zero.
        return std::max<std::size_t>(1, static_cast<std::size_t>(r.bottom / lineHeight));
    }
    std::size_t ColumnsInSight() const {
        RECT r;
        GetClientRect(hwnd, &r);
        return std::max<std::size_t>(1, static_cast<std::size_t>(r.right / charWidth));
    }
    // The anchor lies after the caret when the user selects backwards, so code that needs the
    // range in order asks for these two.
    TextPos SelFrom() const { return std::min(caret, anchor); }
    TextPos SelTo() const { return std::max(caret, anchor); }
};

// Gives null until WM_NCCREATE has stored the pointer and again after WM_NCDESTROY has cleared it.
View* Get(HWND hwnd) { return reinterpret_cast<View*>(GetWindowLongPtrW(hwnd, 0)); }

// Scroll bars hold at most 32 767 steps reliably through their messages: positions
// are kept in our own units and the bar gets them through SetScrollInfo's 32-bit fields.
void UpdateScrollBars(View& v) {
    // SIF_DISABLENOSCROLL greys a bar that is not needed instead of hiding it, so the client area
    // keeps its size as the text grows.
    SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    // The range includes its last value, and the thumb stops at nMax - nPage + 1: for 100 lines
    // with 20 in sight, 99 - 20 + 1 = 80, the same limit ScrollTo applies.
    si.nMax = static_cast<int>(v.text.LineCount()) - 1;
    si.nPage = static_cast<UINT>(v.LinesInSight());
    si.nPos = static_cast<int>(v.top);
    SetScrollInfo(v.hwnd, SB_VERT, &si, TRUE);
    si.nMax = static_cast<int>(v.text.MaxColumns());
    si.nPage = static_cast<UINT>(v.ColumnsInSight());
    si.nPos = static_cast<int>(v.left);
    SetScrollInfo(v.hwnd, SB_HORZ, &si, TRUE);
}

void ScrollTo(View& v, std::size_t top, std::size_t left) {
    const std::size_t lines = v.text.LineCount(), sight = v.LinesInSight();
    // Compared before subtracting, because the unsigned difference would wrap when the text is
    // shorter than the window.
    top = std::min(top, lines > sight ? lines - sight : 0);
    // One column more than the widest line leaves room for the caret after its last character.
    const std::size_t columns = v.text.MaxColumns() + 1, wide = v.ColumnsInSight();
    left = std::min(left, columns > wide ? columns - wide : 0);
    if (top != v.top || left != v.left) {
        v.top = top;
        v.left = left;
        InvalidateRect(v.hwnd, nullptr, TRUE);
    }
    // Done even when the position is unchanged, since the text or window size may have changed;
    // WM_SIZE depends on this.
    UpdateScrollBars(v);
}

void PlaceCaret(View& v) {
    // The system caret belongs to the window with the focus, so without this check a view could
    // move a caret that is not its own.
    if (GetFocus() != v.hwnd) {
        return;
    }
    const std::string& line = v.text.Line(v.caret.line);
    // Signed arithmetic, because a caret scrolled out above or to the left has negative
    // coordinates, which put it out of sight.
    const long long column = static_cast<long long>(ColumnOf(line, v.caret.column)) - static_cast<long long>(v.left);
    const long long row = static_cast<long long>(v.caret.line) - static_cast<long long>(v.top);
    SetCaretPos(static_cast<int>(column * v.charWidth), static_cast<int>(row * v.lineHeight));
}

void ShowCaretLine(View& v) {
    std::size_t top = v.top, left = v.left;
    if (v.caret.line < top) {
        top = v.caret.line;
    } else if (v.caret.line >= top + v.LinesInSight()) {
        top = v.caret.line - v.LinesInSight() + 1;
    }
    const std::size_t column = ColumnOf(v.text.Line(v.caret.line), v.caret.column);
    if (column < left) {
        left = column;
    } else if (column >= left + v.ColumnsInSight()) {
        left = column - v.ColumnsInSight() + 1;
    }
    // Scrolling comes first, as the caret's pixel position is worked out from the new top and
    // left.
    ScrollTo(v, top, left);
    PlaceCaret(v);
}

void SetCaret(View& v, TextPos pos, bool extend) {
    v.caret = v.text.Clamp(pos);
    if (!extend) {
        v.anchor = v.caret;
    }
    // The whole window is redrawn because the selection may change on several rows. No erasing is
    // asked for, as Paint fills the cells' background itself.
    InvalidateRect(v.hwnd, nullptr, FALSE);
    ShowCaretLine(v);
}

void Changed(View& v) {
    v.modified = true;
    InvalidateRect(v.hwnd, nullptr, TRUE);
    UpdateScrollBars(v);
    // The notification an edit control sends, with the control's id in the low word. SendMessage
    // waits, so the parent's handler runs before this returns and may query the view.
    SendMessageW(GetParent(v.hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(v.hwnd), EN_CHANGE),
                 reinterpret_cast<LPARAM>(v.hwnd));
}

void ReplaceSelection(View& v, std::string_view text) {
    const TextPos end = v.text.Replace(v.SelFrom(), v.SelTo(), text);
    // The old positions may lie beyond the text after a deletion, so they are replaced before
    // Changed lets the parent in.
    v.caret = v.anchor = end;
    Changed(v);
    ShowCaretLine(v);
}

void Paint(View& v) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(v.hwnd, &ps);
    HGDIOBJ oldFont = SelectObject(dc, v.font);
    RECT client;
    GetClientRect(v.hwnd, &client);
    // Drawing is limited to the rows that touch the update rectangle. With 16-pixel lines, an
    // update from y = 40 starts at the third row in sight.
    const std::size_t first = v.top + static_cast<std::size_t>(ps.rcPaint.top / v.lineHeight);
    const std::size_t last = std::min(v.text.LineCount(), v.top + static_cast<std::size_t>(ps.rcPaint.bottom / v.lineHeight) + 1);
    const TextPos from = v.SelFrom(), to = v.SelTo();
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), back = GetSysColor(COLOR_WINDOW);
    const COLORREF selText = GetSysColor(COLOR_HIGHLIGHTTEXT), selBack = GetSysColor(COLOR_HIGHLIGHT);
    for (std::size_t l = first; l < last; ++l) {
        const int y = static_cast<int>(l - v.top) * v.lineHeight;
        const std::string shown = ExpandTabs(v.text.Line(l));
        // The selected columns of this line; a selection that runs on past it marks one column more.
        std::size_t selA = 0, selB = 0;
        if (from != to && l >= from.line && l <= to.line) {
            selA = l == from.line ? ColumnOf(v.text.Line(l), from.column) : 0;
            // On lines the selection runs past, the extra column shows that the line end is
            // selected too, which also makes a selected empty line visible.
            selB = l == to.line ? ColumnOf(v.text.Line(l), to.column) : shown.size() + 1;
        }
        const std::size_t width = std::max(shown.size() + 1, selB);
        const std::size_t end = std::min(width, v.left + v.ColumnsInSight() + 1);
        RECT row{0, y, client.right, y + v.lineHeight};
        // Three runs: before, in and after the selection, each drawn opaque over its cells.
        const std::size_t cuts[] = {v.left, std::clamp(selA, v.left, end), std::clamp(selB, v.left, end), end};
        for (int run = 0; run < 3; ++run) {
            const std::size_t a = cuts[run], b = std::max(cuts[run], cuts[run + 1]);
            if (a >= b) {
                continue;
            }
            const bool selected = run == 1;
            SetTextColor(dc, selected ? selText : text);
            SetBkColor(dc, selected ? selBack : back);
            RECT cell{static_cast<int>(a - v.left) * v.charWidth, y, static_cast<int>(b - v.left) * v.charWidth,
                      y + v.lineHeight};
            // Cells beyond the text become spaces, so the piece has exactly one character per
            // cell. The test on a keeps substr from being called with a start past the string's
            // end, which would throw.
            std::string piece = a < shown.size() ? shown.substr(a, b - a) : std::string();
            piece.resize(b - a, ' ');
            ExtTextOutA(dc, cell.left, y, ETO_OPAQUE | ETO_CLIPPED, &cell, piece.data(), static_cast<UINT>(piece.size()), nullptr);
        }
        row.left = static_cast<int>(end - v.left) * v.charWidth;
        SetBkColor(dc, back);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &row, nullptr, 0, nullptr);
    }
    // Fills the area below the last line. WM_ERASEBKGND erases nothing, so old pixels would stay
    // here otherwise; the paint DC clips this to the update region.
    if (last - v.top < static_cast<std::size_t>(client.bottom / v.lineHeight + 1)) {
        RECT rest{0, static_cast<int>(last - v.top) * v.lineHeight, client.right, client.bottom};
        SetBkColor(dc, back);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rest, nullptr, 0, nullptr);
    }
    SelectObject(dc, oldFont);
    EndPaint(v.hwnd, &ps);
}

TextPos PosAt(const View& v, int x, int y) {
    // With the mouse captured, a drag can leave the window. Positions above or to the left count
    // as the first row or column in sight, while one below gives a later line, to which SetCaret
    // then scrolls.
    const std::size_t line = v.top + static_cast<std::size_t>(std::max(0, y) / v.lineHeight);
    const std::size_t clamped = std::min(line, v.text.LineCount() - 1);
    const std::size_t column = v.left + static_cast<std::size_t>(std::max(0, x) / v.charWidth);
    const std::string& text = v.text.Line(clamped);
    return {clamped, IndexOfColumn(text, column)};
}

bool CopySelection(View& v) {
    const std::string text = v.text.Range(v.SelFrom(), v.SelTo());
    // Leaves before the clipboard is emptied, so an empty selection does not wipe out what was
    // copied earlier. WM_CUT deletes nothing when the result is false.
    if (text.empty() || !OpenClipboard(v.hwnd)) {
        return false;
    }
    EmptyClipboard();
    // The clipboard requires movable memory, and CF_TEXT a terminator, hence the extra byte. Once
    // SetClipboardData succeeds the system owns the block, so it is freed here just on the failing
    // paths.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (void* p = GlobalLock(memory)) {
            memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_TEXT, memory)) {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    return true;
}

void Paste(View& v) {
    if (!OpenClipboard(v.hwnd)) {
        return;
    }
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            // The block's size bounds the length in case another program left out the terminator.
            // The text is copied because the pointer is not valid after the unlock.
            const std::string text(p, strnlen(p, GlobalSize(data)));
            GlobalUnlock(data);
            // Closed before the edit, since the edit notifies the parent, whose handler would
            // otherwise run while the clipboard is held open.
            CloseClipboard();
            ReplaceSelection(v, text);
            return;
        }
    }
    CloseClipboard();
}

void MoveCaret(View& v, WPARAM key, bool shift, bool control) {
    TextPos pos = v.caret;
    const std::size_t page = v.LinesInSight();
    const std::size_t lastLine = v.text.LineCount() - 1;
    switch (key) {
    case VK_LEFT:
        if (pos.column > 0) {
            --pos.column;
        } else if (pos.line > 0) {
            // A line end counts as one step: left from column 0 goes to the end of the line
            // before.
            pos = {pos.line - 1, v.text.Line(pos.line - 1).size()};
        }
        break;
    case VK_RIGHT:
        if (pos.column < v.text.Line(pos.line).size()) {
            ++pos.column;
        } else if (pos.line < lastLine) {
            pos = {pos.line + 1, 0};
        }
        break;
    case VK_UP: pos.line -= pos.line > 0 ? 1 : 0; break;
    case VK_DOWN: pos.line += pos.line < lastLine ? 1 : 0; break;
    case VK_PRIOR: pos.line -= std::min(pos.line, page); break;
    case VK_NEXT: pos.line = std::min(lastLine, pos.line + page); break;
    case VK_HOME: pos = control ? TextPos{} : TextPos{pos.line, 0}; break;
    case VK_END: pos = control ? v.text.End() : TextPos{pos.line, v.text.Line(pos.line).size()}; break;
    default: return;
    }
    if ((key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT) && pos.line != v.caret.line) {
        // Keep the caret's column on screen, as far as the new line reaches.
        const std::size_t column = ColumnOf(v.text.Line(v.caret.line), v.caret.column);
        pos.column = IndexOfColumn(v.text.Line(pos.line), column);
    }
    SetCaret(v, pos, shift);
}

LRESULT KeyDown(View& v, WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_DELETE:
        if (v.caret == v.anchor) {
            // Without a selection, the next character or line end is selected first, so that one
            // replacement serves both cases.
            MoveCaret(v, VK_RIGHT, true, false);
        }
        ReplaceSelection(v, {});
        return 0;
    case 'A':
        if (control) {
            // The anchor goes to the start and extend keeps it there while the caret moves to the
            // end.
            v.anchor = {};
            SetCaret(v, v.text.End(), true);
        }
        return 0;
    case 'F':
    case 'H':
    case VK_F3:
        // Find (Ctrl+F), Replace (Ctrl+H) and Find next (F3) are the window's commands.
        if (control || key == VK_F3) {
            const int command = key == 'F' ? text_view::kFindCommand : key == 'H' ? text_view::kReplaceCommand : text_view::kFindNextCommand;
            SendMessageW(GetParent(v.hwnd), WM_COMMAND, MAKEWPARAM(command, 0), 0);
        }
        return 0;
    default:
        MoveCaret(v, key, shift, control);
        return 0;
    }
}

void Char(View& v, WPARAM ch) {
    // Ctrl+H comes as a backspace character too: it is the Replace key here.
    if (ch == '\b' && GetKeyState(VK_CONTROL) < 0) {
        return;
    }
    if (ch == '\b') {
        if (v.caret == v.anchor) {
            MoveCaret(v, VK_LEFT, true, false);
        }
        ReplaceSelection(v, {});
    } else if (ch == '\r') {
        ReplaceSelection(v, "\r\n");
    } else if (ch == '\t' || (ch >= 0x20 && ch < 0x100 && ch != 0x7f)) {
        // The buffer holds one byte per character, so codes from 0x100 up are ignored, as are
        // control characters other than those handled above.
        const char c = static_cast<char>(ch);
        ReplaceSelection(v, std::string_view(&c, 1));
    }
}

void Scroll(View& v, int bar, int code) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(v.hwnd, bar, &si);
    long long pos = bar == SB_VERT ? static_cast<long long>(v.top) : static_cast<long long>(v.left);
    const long long page = std::max<long long>(1, si.nPage);
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
    }
    // Negative positions have to become 0 before the unsigned conversion. The upper end is left to
    // ScrollTo, which is why SB_BOTTOM can pass nMax as it is.
    const std::size_t to = static_cast<std::size_t>(std::max(0LL, pos));
    if (bar == SB_VERT) {
        ScrollTo(v, to, v.left);
    } else {
        ScrollTo(v, v.top, to);
    }
    PlaceCaret(v);
}

void MakeFont(View& v) {
    HDC screen = GetDC(v.hwnd);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(v.hwnd, screen);
    LOGFONTW lf{};
    // Ten points in pixels: 13 at 96 dpi and 20 at 144. A negative height asks for the character
    // height without the internal leading.
    lf.lfHeight = -MulDiv(10, dpi > 0 ? dpi : 96, 72);
    // A fixed pitch is essential, since drawing, caret placement and hit testing all multiply or
    // divide by one character width.
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy(lf.lfFaceName, L"Courier New");
    // This runs again after a DPI change, so the former font is released first. Paint puts the
    // DC's old font back, so this one is not selected anywhere at that point.
    if (v.font) {
        DeleteObject(v.font);
    }
    v.font = CreateFontIndirectW(&lf);
    HDC dc = GetDC(v.hwnd);
    HGDIOBJ old = SelectObject(dc, v.font);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(v.hwnd, dc);
    // Both sizes are used as divisors, so neither may be 0.
    v.lineHeight = std::max<int>(1, tm.tmHeight);
    v.charWidth = std::max<int>(1, tm.tmAveCharWidth);
}

LRESULT CALLBACK TextViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    View* v = Get(hwnd);
    if (!v) {
        // Windows may send messages before WM_NCCREATE; with no View yet, they go to the default
        // procedure.
        if (msg == WM_NCCREATE) {
            v = new View;
            // Set before MakeFont, which needs the window to get a DC.
            v->hwnd = hwnd;
            SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(v));
            MakeFont(*v);
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    switch (msg) {
    case WM_NCDESTROY: {
        // Cleared before the View is deleted, so that Get returns null from here on instead of a
        // dangling pointer.
        SetWindowLongPtrW(hwnd, 0, 0);
        DeleteObject(v->font);
        delete v;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    case WM_DPICHANGED_AFTERPARENT:
        MakeFont(*v);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    // Inside a dialog, these flags keep Tab, Enter and the arrow keys from being taken for
    // navigation.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_PAINT: Paint(*v); return 0;
    case WM_ERASEBKGND: return 1;
    // Passing the current position makes ScrollTo limit it again, so a taller window is filled
    // with text, and the bars get the new page size.
    case WM_SIZE: ScrollTo(*v, v->top, v->left); return 0;
    case WM_VSCROLL: Scroll(*v, SB_VERT, LOWORD(wp)); return 0;
    case WM_HSCROLL: Scroll(*v, SB_HORZ, LOWORD(wp)); return 0;
    case WM_MOUSEWHEEL: {
        // Three lines for a notch of 120, upwards when the delta is positive: 120 gives -3 and
        // -240 gives 6.
        const int lines = -GET_WHEEL_DELTA_WPARAM(wp) * 3 / WHEEL_DELTA;
        ScrollTo(*v, static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(v->top) + lines)), v->left);
        PlaceCaret(*v);
        return 0;
    }
    case WM_SETFOCUS:
        // The caret exists while the view has the focus and is destroyed when it leaves. It starts
        // hidden, hence the ShowCaret after it has been placed.
        CreateCaret(hwnd, nullptr, 2, v->lineHeight);
        PlaceCaret(*v);
        ShowCaret(hwnd);
        return 0;
    case WM_KILLFOCUS: DestroyCaret(); return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // With the capture, moves and the button's release still arrive when the mouse is outside
        // the window, so dragging does not get stuck.
        SetCapture(hwnd);
        v->dragging = true;
        SetCaret(*v, PosAt(*v, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)), (wp & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        if (v->dragging) {
            SetCaret(*v, PosAt(*v, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)), true);
        }
        return 0;
    case WM_LBUTTONUP:
        v->dragging = false;
        ReleaseCapture();
        return 0;
    case WM_KEYDOWN: return KeyDown(*v, wp);
    case WM_CHAR: Char(*v, wp); return 0;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(v->text.TextLength());
    case WM_GETTEXT: {
        if (wp == 0) {
            return 0;
        }
        // The text of the lines in order, as much as the caller's buffer holds.
        const std::string text = v->text.Text();
        // The caller's size includes the terminator, so a buffer of 10 gets at most 9 characters.
        const std::size_t n = std::min<std::size_t>(text.size(), wp - 1);
        if (IsWindowUnicode(hwnd)) {
            auto* out = reinterpret_cast<wchar_t*>(lp);
            for (std::size_t i = 0; i < n; ++i) {
                // Going through unsigned char keeps bytes above 0x7f from being sign-extended:
                // 0xe9 becomes U+00E9. WM_SETTEXT narrows in the same way, with '?' for codes
                // above 0xff.
                out[i] = static_cast<unsigned char>(text[i]);
            }
            out[n] = 0;
        } else {
            memcpy(reinterpret_cast<char*>(lp), text.data(), n);
            reinterpret_cast<char*>(lp)[n] = 0;
        }
        return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT: {
        std::string text;
        if (lp) {
            for (const wchar_t* p = reinterpret_cast<const wchar_t*>(lp); *p; ++p) {
                text.push_back(static_cast<char>(*p <= 0xff ? *p : '?'));
            }
        }
        v->text.SetText(text);
        // Reset before the caret is placed, since the old line number may not exist in the new
        // text. The parent gets no EN_CHANGE for this message.
        v->caret = v->anchor = {};
        v->top = v->left = 0;
        v->modified = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateScrollBars(*v);
        PlaceCaret(*v);
        return TRUE;
    }
    case EM_GETSEL: {
        const DWORD from = static_cast<DWORD>(v->text.Offset(v->SelFrom())), to = static_cast<DWORD>(v->text.Offset(v->SelTo()));
        if (wp) {
            *reinterpret_cast<DWORD*>(wp) = from;
        }
        if (lp) {
            *reinterpret_cast<DWORD*>(lp) = to;
        }
        // The packed result has 16 bits for each end, so larger offsets are capped at 0xffff; the
        // pointers receive the full values.
        return MAKELRESULT(std::min<DWORD>(from, 0xffff), std::min<DWORD>(to, 0xffff));
    }
    case EM_SETSEL: {
        // Narrowing to int first makes -1 negative whether it came as 32 or 64 bits. A negative
        // value stands for the end of the text, so 0 and -1 select everything.
        const long long a = static_cast<long long>(static_cast<int>(wp)), b = static_cast<long long>(static_cast<int>(lp));
        const std::size_t length = v->text.TextLength();
        const std::size_t from = a < 0 ? length : static_cast<std::size_t>(a);
        const std::size_t to = b < 0 ? length : static_cast<std::size_t>(b);
        v->anchor = v->text.PosOf(from);
        SetCaret(*v, v->text.PosOf(to), true);
        return 0;
    }
    case EM_REPLACESEL: {
        std::string text;
        // A null pointer counts as empty text, which deletes the selection.
        for (const wchar_t* p = reinterpret_cast<const wchar_t*>(lp); p && *p; ++p) {
            text.push_back(static_cast<char>(*p <= 0xff ? *p : '?'));
        }
        ReplaceSelection(*v, text);
        return 0;
    }
    case EM_GETLINECOUNT: return static_cast<LRESULT>(v->text.LineCount());
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(v->top);
    case EM_GETMODIFY: return v->modified;
    case EM_SETMODIFY: v->modified = wp != 0; return 0;
    case EM_CANUNDO: return v->text.CanUndo();
    case WM_UNDO:
    case EM_UNDO:
        if (v->text.CanUndo()) {
            const TextPos at = v->text.Undo();
            // The earlier caret and anchor may lie outside the restored text, so both move to the
            // end of what was put back before Changed runs.
            v->caret = v->anchor = at;
            Changed(*v);
            ShowCaretLine(*v);
        }
        return TRUE;
    case WM_COPY: CopySelection(*v); return 0;
    case WM_CUT:
        if (CopySelection(*v)) {
            ReplaceSelection(*v, {});
        }
        return 0;
    case WM_PASTE: Paste(*v); return 0;
    case WM_CLEAR: ReplaceSelection(*v, {}); return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

namespace text_view {

bool Register(HINSTANCE instance) {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TextViewProc;
    // Room for the View pointer at offset 0. Windows clears these bytes, so Get returns null for a
    // new window.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kClassName;
    return RegisterClassW(&wc) != 0;
}

HWND Create(HWND parent, int id) {
    // The window starts with no size, so the caller has to place it. For a child window the menu
    // argument carries the id that Changed later reports to the parent.
    return CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                           0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
}

// The buffer belongs to the view and goes away with the window. Changing it through this pointer
// does not redraw, move the caret, set the modified flag or notify the parent.
TextBuffer* Buffer(HWND view) {
    View* v = Get(view);
    return v ? &v->text : nullptr;
}

void Select(HWND view, std::size_t fromLine, std::size_t fromColumn, std::size_t toLine, std::size_t toColumn) {
    if (View* v = Get(view)) {
        // Both ends are clamped to the text, the second one inside SetCaret, which also scrolls it
        // into sight. Columns here are character indexes, not screen columns.
        v->anchor = v->text.Clamp({fromLine, fromColumn});
        SetCaret(*v, {toLine, toColumn}, true);
    }
}

}  // namespace text_view
