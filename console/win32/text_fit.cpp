/*
 * Takes a snapshot of the page's visible child windows, measures their texts in the page's font
 * and enlarges the labels and buttons whose text does not fit. Rectangles are in page client
 * coordinates throughout, so they can be compared with one another and passed straight to
 * MoveWindow. A control that grows writes its new rectangle back into the shared list, so controls
 * handled after it see the space as taken; the result therefore depends on the window order.
 */
#include "text_fit.h"

#include "layout_check.h"


#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Control {
    HWND hwnd;
    RECT rect;  // page client coordinates
    bool group;
};

bool IsGroupBox(HWND control) {
    wchar_t name[16] = L"";
    GetClassNameW(control, name, 16);
    // Group boxes share the window class of push buttons and differ in the type bits. Those bits
    // hold a number rather than separate flags, so they are masked and compared whole.
    return _wcsicmp(name, L"Button") == 0 && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

std::vector<Control> Controls(HWND page) {
    std::vector<Control> controls;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The control's own style bit is read because IsWindowVisible would also require the page
        // to be showing, which it is not yet during WM_INITDIALOG.
        if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) {
            RECT r{};
            GetWindowRect(child, &r);
            // A RECT is two POINTs in a row, hence the count of 2.
            MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
            controls.push_back({child, r, IsGroupBox(child)});
        }
    }
    return controls;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
    // Strict comparisons let neighbours touch: a right edge at 50 and a left edge at 50 do not
    // overlap, as a RECT's right and bottom lie just outside it.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The innermost group box around a control: the room it may grow in, less the frame.
RECT RoomOf(const Control& control, const std::vector<Control>& all, int frame) {
    RECT room{-100000, -100000, 100000, 100000};
    for (const Control& other : all) {
        if (other.group && other.hwnd != control.hwnd && Inside(control.rect, other.rect) &&
            (other.rect.right - other.rect.left) * (other.rect.bottom - other.rect.top) <=
                (room.right - room.left) * (room.bottom - room.top)) {
            room = other.rect;
        }
    }
    InflateRect(&room, -frame, -frame);
    return room;
}

// Whether rect may take the place: inside the room and over no other control but the groups.
bool Free(const RECT& rect, const Control& self, const std::vector<Control>& all, const RECT& room) {
    if (!Inside(rect, room)) {
        return false;
    }
    return std::none_of(all.begin(), all.end(), [&](const Control& other) {
        return other.hwnd != self.hwnd && !other.group && Overlap(rect, other.rect);
    });
}

std::wstring TextOf(HWND control) {
    // The extra character is room for the terminator. The resize then cuts the string to the count
    // really copied, which leaves the terminator out.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// A label on one line: it takes the room up to its field (the next control)
// and then to the left, up to whatever lies before it on its line.
void FitLabel(HDC dc, Control& label, const std::vector<Control>& all, int gap) {
    const int need = TextWidth(dc, TextOf(label.hwnd)) + 1;
    if (need <= label.rect.right - label.rect.left) {
        return;
    }
    RECT wanted = label.rect;
    // The next window in order counts as the field if it starts at or beyond the label's right
    // edge; otherwise the right edge stays put.
    for (const Control& other : all) {
        if (other.hwnd == GetWindow(label.hwnd, GW_HWNDNEXT) && other.rect.left >= label.rect.right) {
            wanted.right = other.rect.left - gap;  // its field
        }
    }
    const RECT room = RoomOf(label, all, gap);
    // The left edge that makes the text end at the new right edge, held inside the room. With need
    // 60 and a right edge at 55 that is -5, so a room starting at 7 gives 7.
    LONG left = std::max(room.left, wanted.right - need);
    // Controls on the same row that end well to the left push the edge back. For a label ending at
    // 50 with need 60, those ending at 20 or before count.
    for (const Control& other : all) {
        if (other.hwnd != label.hwnd && !other.group && other.rect.right <= label.rect.right - need / 2 &&
            other.rect.top < label.rect.bottom && label.rect.top < other.rect.bottom) {
            left = std::max(left, other.rect.right + gap);
        }
    }
    // The left edge may move left but not right, so a label does not lose room it already had.
    wanted.left = std::min(left, label.rect.left);
    if (!EqualRect(&wanted, &label.rect)) {
        label.rect = wanted;
        MoveWindow(label.hwnd, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top, FALSE);
    }
}

void FitButton(HDC dc, Control& button, const std::vector<Control>& all, int frame) {
    const std::wstring text = TextOf(button.hwnd);
    const auto fits = [&](const RECT& r) { return layout_check::ButtonHeightFor(dc, text, r.right - r.left) <= r.bottom - r.top; };
    if (fits(button.rect)) {
        return;
    }
    const RECT room = RoomOf(button, all, frame);
    // Down first, a pixel at a time, as far as the room allows; then wider on both sides.
    RECT tried = button.rect;
    // Each round adds one pixel of height or one on both sides, and the cap of 200 bounds the
    // search. Growth is kept even if the text still does not fit at the end.
    for (int step = 0; step < 200 && !fits(tried); ++step) {
        RECT lower = tried;
        lower.bottom += 1;
        if (Free(lower, button, all, room)) {
            tried = lower;
            continue;
        }
        RECT wider = tried;
        InflateRect(&wider, 1, 0);
        if (!Free(wider, button, all, room)) {
            break;
        }
        tried = wider;
    }
    if (!EqualRect(&tried, &button.rect)) {
        // Stored in the shared list as well, so that later controls are tested against the new
        // size.
        button.rect = tried;
        MoveWindow(button.hwnd, tried.left, tried.top, tried.right - tried.left, tried.bottom - tried.top, FALSE);
    }
}

}  // namespace

void FitTextsToControls(HWND page) {
    std::vector<Control> all = Controls(page);
    HDC dc = GetDC(page);
    // A fresh DC has the system font selected, whose widths would not match what the controls
    // draw.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(page, WM_GETFONT, 0, 0)));
    // One pixel at 96 dpi, scaled with the screen: 192 dpi gives 2.
    const int gap = std::max(1, MulDiv(1, GetDeviceCaps(dc, LOGPIXELSX), 96));
    // Taken by reference, because the fitting functions update the rectangle in the very list they
    // search.
    for (Control& control : all) {
        wchar_t name[16] = L"";
        GetClassNameW(control.hwnd, name, 16);
        if (_wcsicmp(name, L"Static") == 0) {
            FitLabel(dc, control, all, gap);
        } else if (_wcsicmp(name, L"Button") == 0 && !control.group) {
            FitButton(dc, control, all, gap);
        }
    }
    SelectObject(dc, old);
    ReleaseDC(page, dc);
}
