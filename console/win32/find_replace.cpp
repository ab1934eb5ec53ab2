#include "find_replace.h"

#include "latin1.h"
#include "text_buffer.h"
#include "text_view.h"

#include <commdlg.h>

#include <string>

namespace {

struct Search {
    HWND dialog = nullptr;
    HWND view = nullptr;
    FINDREPLACEW fr{};
    wchar_t what[256] = L"";
    wchar_t with[256] = L"";
    bool searched = false;
    WNDPROC ownerProc = nullptr;
};

Search g_search;
UINT g_findMessage = 0;

bool Matches(const TextBuffer& text, TextPos from, TextPos to, const std::string& what, bool matchCase) {
    if (from.line != to.line) {
        return false;
    }
    const std::string selected = text.Range(from, to);
    if (selected.size() != what.size()) {
        return false;
    }
    for (std::size_t i = 0; i < what.size(); ++i) {
        const char a = selected[i], b = what[i];
        if (matchCase ? a != b : tolower(static_cast<unsigned char>(a)) != tolower(static_cast<unsigned char>(b))) {
            return false;
        }
    }
    return true;
}

void Report(HWND owner, const std::string& what) {
    const std::wstring text = L"Cannot find \"" + Widen(what) + L"\".";
    MessageBoxW(owner, text.c_str(), L"ZDS4_DLL_SAMPLE", MB_OK | MB_ICONINFORMATION);
}

// The dialog's requests arrive at its owner as the registered FINDMSGSTRING message.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == g_findMessage && g_findMessage) {
        const auto* fr = reinterpret_cast<const FINDREPLACEW*>(lp);
        if (fr->Flags & FR_DIALOGTERM) {
            g_search.dialog = nullptr;
            return 0;
        }
        if (!g_search.view || !IsWindow(g_search.view)) {
            return 0;
        }
        const std::string what = Narrow(fr->lpstrFindWhat);
        const bool matchCase = (fr->Flags & FR_MATCHCASE) != 0, down = (fr->Flags & FR_DOWN) != 0;
        g_search.searched = true;
        if (fr->Flags & FR_REPLACEALL) {
            find_replace::ReplaceAll(g_search.view, what.c_str(), Narrow(fr->lpstrReplaceWith).c_str(), matchCase);
        } else if (fr->Flags & FR_REPLACE) {
            TextBuffer* text = text_view::Buffer(g_search.view);
            DWORD a = 0, b = 0;
            SendMessageW(g_search.view, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
            if (text && Matches(*text, text->PosOf(a), text->PosOf(b), what, matchCase)) {
                SendMessageW(g_search.view, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(fr->lpstrReplaceWith));
            }
            if (!find_replace::FindNext(g_search.view, what.c_str(), true, matchCase)) {
                Report(g_search.dialog, what);
            }
        } else if (fr->Flags & FR_FINDNEXT) {
            if (!find_replace::FindNext(g_search.view, what.c_str(), down, matchCase)) {
                Report(g_search.dialog, what);
            }
        }
        return 0;
    }
    return CallWindowProcW(g_search.ownerProc, hwnd, msg, wp, lp);
}

}  // namespace

namespace find_replace {

bool FindNext(HWND view, const char* what, bool down, bool matchCase) {
    TextBuffer* text = text_view::Buffer(view);
    if (!text) {
        return false;
    }
    DWORD a = 0, b = 0;
    SendMessageW(view, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    // Down from the end of the selection, up from its start, so a match is not found twice.
    const TextPos start = text->PosOf(down ? b : a);
    TextPos found;
    const std::string needle = what;
    if (!text->Find(needle, start, down, matchCase, found)) {
        return false;
    }
    text_view::Select(view, found.line, found.column, found.line, found.column + needle.size());
    return true;
}

int ReplaceAll(HWND view, const char* what, const char* with, bool matchCase) {
    TextBuffer* text = text_view::Buffer(view);
    const std::string needle = what, replacement = with;
    if (!text || needle.empty()) {
        return 0;
    }
    // From the top, each search starting after the last replacement, so a replacement holding the text ends.
    int count = 0;
    TextPos at{};
    TextPos found;
    std::string result;
    while (text->Find(needle, at, true, matchCase, found) && found >= at) {
        text_view::Select(view, found.line, found.column, found.line, found.column + needle.size());
        SendMessageW(view, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(replacement).c_str()));
        DWORD a = 0, b = 0;
        SendMessageW(view, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        at = text->PosOf(b);
        ++count;
        if (at == text->End()) {
            break;
        }
    }
    return count;
}

void Open(HWND owner, HWND view, bool replace) {
    if (g_search.dialog) {
        DestroyWindow(g_search.dialog);
        g_search.dialog = nullptr;
    }
    if (!g_findMessage) {
        g_findMessage = RegisterWindowMessageW(FINDMSGSTRINGW);
    }
    // The owner hears the dialog's requests; its own procedure gets everything else.
    if (!g_search.ownerProc) {
        g_search.ownerProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc)));
    }
    g_search.view = view;
    g_search.fr = {};
    g_search.fr.lStructSize = sizeof g_search.fr;
    g_search.fr.hwndOwner = owner;
    g_search.fr.Flags = FR_DOWN;
    g_search.fr.lpstrFindWhat = g_search.what;
    g_search.fr.wFindWhatLen = static_cast<WORD>(std::size(g_search.what));
    g_search.fr.lpstrReplaceWith = g_search.with;
    g_search.fr.wReplaceWithLen = static_cast<WORD>(std::size(g_search.with));
    g_search.dialog = replace ? ReplaceTextW(&g_search.fr) : FindTextW(&g_search.fr);
}

void Repeat(HWND owner, HWND view) {
    if (!g_search.searched || !g_search.what[0]) {
        Open(owner, view, false);
        return;
    }
    const std::string what = Narrow(g_search.what);
    if (!FindNext(view, what.c_str(), (g_search.fr.Flags & FR_DOWN) != 0, (g_search.fr.Flags & FR_MATCHCASE) != 0)) {
        Report(owner, what);
    }
}

HWND Dialog() { return g_search.dialog; }

void Forget(HWND view) {
    if (g_search.view == view) {
        g_search.view = nullptr;
        if (g_search.dialog) {
            DestroyWindow(g_search.dialog);
            g_search.dialog = nullptr;
        }
    }
}

}  // namespace find_replace
