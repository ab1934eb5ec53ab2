#include "layout_check.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

namespace layout_check {

namespace {

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = L"";
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

int Scaled(HDC dc, int pixelsAt96) { return MulDiv(pixelsAt96, GetDeviceCaps(dc, LOGPIXELSY), 96); }

// The height the button's text needs at its width, by its own measure; 0 when it cannot say.
int ButtonTextHeight(HWND button, int width, HANDLE process) {
    SIZE local{width, 0};
    SIZE* remote = process ? static_cast<SIZE*>(VirtualAllocEx(process, nullptr, sizeof(SIZE), MEM_COMMIT, PAGE_READWRITE))
                           : &local;
    if (!remote) {
        return 0;
    }
    if (process) {
        WriteProcessMemory(process, remote, &local, sizeof local, nullptr);
    }
    const bool answered = SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(remote)) != 0;
    if (process) {
        ReadProcessMemory(process, remote, &local, sizeof local, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    return answered ? local.cy : 0;
}

}  // namespace

int Padding(TextKind kind, HDC dc) {
    switch (kind) {
    case TextKind::Label: return 0;
    case TextKind::Button: return Scaled(dc, 4);     // the raised edge and the focus rectangle, each side
    case TextKind::GroupTitle: return Scaled(dc, 8);  // the frame's corner and the gaps around the title
    case TextKind::TabTitle: return Scaled(dc, 3);
    }
    return 0;
}

int ButtonHeightFor(HDC dc, const std::wstring& text, int clientWidth) {
    const int pad = Padding(TextKind::Button, dc);
    const int width = clientWidth - 2 * pad;
    constexpr UINT kWrap = DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;
    RECT first{0, 0, std::max(1, width), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &first, kWrap);
    if (first.right > width) {
        return INT_MAX;
    }
    RECT again{0, 0, std::max<LONG>(1, first.right), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &again, kWrap);
    return std::max(first.bottom, again.bottom) + 2 * pad;
}

std::string CutText(HDC dc, HFONT font, const ShownText& shown, HANDLE process) {
    if (shown.text.empty()) {
        return {};
    }
    if (shown.kind == TextKind::Button && shown.control) {
        const int need = ButtonTextHeight(shown.control, shown.box.right - shown.box.left, process);
        if (need > shown.box.bottom - shown.box.top) {
            return "the button needs " + std::to_string(need) + " pixels down, has " +
                   std::to_string(shown.box.bottom - shown.box.top);
        }
    }
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int pad = Padding(shown.kind, dc);
    const int width = shown.box.right - shown.box.left - 2 * pad;
    const int height = shown.box.bottom - shown.box.top - (shown.kind == TextKind::Button ? 2 * pad : 0);
    std::string problem;
    if (shown.kind == TextKind::Button) {
        const int need = ButtonHeightFor(dc, shown.text, shown.box.right - shown.box.left);
        if (need > shown.box.bottom - shown.box.top) {
            problem = need == INT_MAX ? "has a word wider than the button"
                                      : "needs " + std::to_string(need) + " pixels down, has " +
                                            std::to_string(shown.box.bottom - shown.box.top);
        }
    } else if (shown.kind == TextKind::Label) {
        // Word-wrapped as the control draws it: a word wider than the box, or more lines than it holds.
        RECT need{0, 0, std::max(1, width), 0};
        DrawTextW(dc, shown.text.c_str(), static_cast<int>(shown.text.size()), &need,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
        if (need.right > width) {
            problem = "needs " + std::to_string(need.right) + " pixels across, has " + std::to_string(width);
        } else if (need.bottom > height) {
            problem = "needs " + std::to_string(need.bottom / std::max<LONG>(1, metrics.tmHeight)) + " lines (" +
                      std::to_string(need.bottom) + " pixels), has " + std::to_string(height) + " pixels";
        }
    } else {
        SIZE size{};
        GetTextExtentPoint32W(dc, shown.text.c_str(), static_cast<int>(shown.text.size()), &size);
        if (size.cx > width) {
            problem = "needs " + std::to_string(size.cx) + " pixels across, has " + std::to_string(width);
        }
    }
    SelectObject(dc, old);
    return problem;
}

bool Reachable(const RECT& control, const RECT& extent, SIZE client) {
    return control.left >= extent.left && control.top >= extent.top && control.right <= extent.right &&
           control.bottom <= extent.bottom && control.right - control.left <= client.cx &&
           control.bottom - control.top <= client.cy;
}

bool MustShowWhole(HWND control) {
    return !(_wcsicmp(ClassName(control).c_str(), L"Button") == 0 &&
             (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX);
}

std::vector<ShownText> PageTexts(HWND page) {
    std::vector<ShownText> texts;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (!(style & WS_VISIBLE)) {
            continue;  // a row built but neither shown nor usable
        }
        const std::wstring name = ClassName(child);
        TextKind kind;
        if (_wcsicmp(name.c_str(), L"Static") == 0) {
            kind = TextKind::Label;
        } else if (_wcsicmp(name.c_str(), L"Button") == 0) {
            kind = (style & BS_TYPEMASK) == BS_GROUPBOX ? TextKind::GroupTitle : TextKind::Button;
        } else {
            continue;
        }
        RECT box{};
        GetClientRect(child, &box);
        texts.push_back({kind, WindowText(child), box, child});
    }
    return texts;
}

std::vector<ShownText> TabTexts(HWND tab, HANDLE process) {
    std::vector<ShownText> texts;
    struct Exchange {
        TCITEMW item;
        RECT rect;
        wchar_t text[128];
    };
    // The messages carry pointers: into this process, or into a buffer in the owner's memory.
    Exchange* remote = process ? static_cast<Exchange*>(
                                     VirtualAllocEx(process, nullptr, sizeof(Exchange), MEM_COMMIT, PAGE_READWRITE))
                               : new Exchange{};
    if (!remote) {
        return texts;
    }
    const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        Exchange local{};
        local.item.mask = TCIF_TEXT;
        local.item.pszText = remote->text;
        local.item.cchTextMax = 128;
        if (process) {
            WriteProcessMemory(process, remote, &local, sizeof local, nullptr);
        } else {
            *remote = local;
        }
        SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&remote->item));
        SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&remote->rect));
        if (process) {
            ReadProcessMemory(process, remote, &local, sizeof local, nullptr);
        } else {
            local = *remote;
        }
        local.text[127] = 0;
        texts.push_back({TextKind::TabTitle, local.text, local.rect});
    }
    if (process) {
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    } else {
        delete remote;
    }
    return texts;
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) {
        narrow.push_back(c == L'\n' ? '|' : c < 0x80 ? static_cast<char>(c) : '?');
    }
    return narrow;
}

}  // namespace layout_check
