/*
 * Shows a document's text in an MDI child filled by a text view, and turns commands into work on
 * that view. Messages enter through ResultProc, which builds the view, hands it the focus and
 * passes menu and accelerator commands to Command; choices from the context menu come back the
 * same way. The attached document supplies text and file path, and MayClose uses the view's
 * modified flag to decide whether closing needs a question. A window property marks edited text,
 * and CurrentListing uses it to choose between the document's own points and points parsed from
 * the text.
 */
#include "result_window.h"

#include "app_messages.h"
#include "console_core/points_csv.h"
#include "file_dialogs.h"
#include "file_io.h"
#include "find_replace.h"
#include "latin1.h"
#include "mdi_child.h"
#include "printing.h"
#include "res/resource.h"
#include "text_buffer.h"
#include "text_view.h"


namespace {

// GA_ROOT climbs past the MDI client to the frame, so boxes and dialogs owned by it block the
// whole program, not one child.
HWND Frame(HWND window) { return GetAncestor(window, GA_ROOT); }

// Set once the operator changes the text: from then on its points are read from it.
constexpr wchar_t kEditedProperty[] = L"ZDS4Edited";

// The modified flag and the document's path change only after a successful write, so a failed save
// still counts as unsaved.
bool SaveTo(HWND hwnd, const std::wstring& path) {
    HWND view = result_window::View(hwnd);
    const int length = GetWindowTextLengthA(view);
    // One byte more than the length, because GetWindowTextA writes a closing NUL; the resize then
    // cuts the string to the count really copied.
    std::string bytes(static_cast<std::size_t>(length) + 1, '\0');
    bytes.resize(static_cast<std::size_t>(GetWindowTextA(view, bytes.data(), length + 1)));
    if (!SaveReportingFailure(Frame(hwnd), path, bytes)) {
        return false;
    }
    SendMessageW(view, EM_SETMODIFY, FALSE, 0);
    if (DocumentRef doc = DocumentOf(hwnd); doc && doc->path != path) {
        doc->SetPath(path);
    }
    return true;
}

// False means nothing was saved, whether through a cancelled name dialog or a failed write, and
// MayClose then keeps the window open. A document with a path is written there without asking
// unless askName is set.
bool Save(HWND hwnd, bool askName) {
    DocumentRef doc = DocumentOf(hwnd);
    std::wstring path = doc && !askName ? doc->path : std::wstring();
    if (path.empty()) {
        path = AskSaveName(Frame(hwnd), doc ? (doc->path.empty() ? doc->title : doc->path) : L"");
        if (path.empty()) {
            return false;
        }
    }
    return SaveTo(hwnd, path);
}

// Before the last window of a changed document closes: save, discard or stay.
bool MayClose(HWND hwnd) {
    DocumentRef doc = DocumentOf(hwnd);
    // No question when another window still shows the document or when the view has no unsaved
    // change.
    if (!doc || doc->windows.size() > 1 || !SendMessageW(result_window::View(hwnd), EM_GETMODIFY, 0, 0)) {
        return true;
    }
    const std::wstring name = doc->path.empty() ? doc->title : FileNameOf(doc->path);
    switch (MessageBoxW(Frame(hwnd), (L"Save changes to " + name + L"?").c_str(), L"ZDS4_DLL_SAMPLE",
                        MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES: return Save(hwnd, false);
    case IDNO: return true;
    // Cancel, Escape and a box that could not be shown (result 0) count as staying.
    default: return false;
    }
}

void SavePointsCsv(HWND hwnd) {
    const ListingRef listing = result_window::CurrentListing(hwnd);
    if (!listing || listing->points.empty()) {
        return;
    }
    const std::wstring path = AskSaveName(Frame(hwnd), L"points.csv", kCsvFilter, L"csv");
    if (!path.empty()) {
        SaveReportingFailure(Frame(hwnd), path, PointsCsv(listing->points));
    }
}

void ContextMenu(HWND hwnd, HWND view, LPARAM lp) {
    // The casts to short keep the sign: a click on a monitor left of the primary can give a low
    // word of 65436, which must become -100. Both words at -1 mean the menu was asked for from the
    // keyboard, so it opens at the view's top left corner.
    POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    if (at.x == -1 && at.y == -1) {
        at = {0, 0};
        ClientToScreen(view, &at);
    }
    const bool hasText = GetWindowTextLengthW(view) > 0;
    DWORD a = 0, b = 0;
    SendMessageW(view, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    const UINT selected = a != b ? MF_ENABLED : MF_GRAYED;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, SendMessageW(view, EM_CANUNDO, 0, 0) ? MF_ENABLED : MF_GRAYED, ID_EDIT_UNDO, L"Restore (&U)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, selected, ID_EDIT_CUT, L"Cutout (&T)");
    AppendMenuW(menu, selected, ID_EDIT_COPY, L"Copy (&C)");
    AppendMenuW(menu, IsClipboardFormatAvailable(CF_TEXT) ? MF_ENABLED : MF_GRAYED, ID_EDIT_PASTE, L"Paste (&P)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, hasText ? MF_ENABLED : MF_GRAYED, result_window::kSelectAllCommand, L"Select all (&A)");
    AppendMenuW(menu, hasText ? MF_ENABLED : MF_GRAYED, result_window::kFindCommand, L"Find (&F)...");
    AppendMenuW(menu, hasText ? MF_ENABLED : MF_GRAYED, result_window::kReplaceCommand, L"Replace (&R)...");
    const ListingRef listing = result_window::CurrentListing(hwnd);
    if (listing && !listing->points.empty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_ENABLED, result_window::kPlotCommand, L"Plot");
        AppendMenuW(menu, MF_ENABLED, result_window::kCsvCommand, L"Save points as CSV\u2026");
    }
    // The chosen item comes back to hwnd as WM_COMMAND with a high word of 0, so ResultProc runs
    // it through Command.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
}

bool Command(HWND hwnd, int id) {
    HWND view = result_window::View(hwnd);
    switch (id) {
    case ID_FILE_SAVE: Save(hwnd, false); return true;
    case ID_FILE_SAVE_AS: Save(hwnd, true); return true;
    case ID_FILE_CLOSE:
        // Every window of the document goes, after one question.
        if (MayClose(hwnd)) {
            if (DocumentRef doc = DocumentOf(hwnd)) {
                doc->CloseWindows();
            }
        }
        return true;
    case ID_EDIT_UNDO: SendMessageW(view, WM_UNDO, 0, 0); return true;
    case ID_EDIT_CUT: SendMessageW(view, WM_CUT, 0, 0); return true;
    case ID_EDIT_COPY: SendMessageW(view, WM_COPY, 0, 0); return true;
    case ID_EDIT_PASTE: SendMessageW(view, WM_PASTE, 0, 0); return true;
    case result_window::kSelectAllCommand: SendMessageW(view, EM_SETSEL, 0, -1); return true;
    case result_window::kFindCommand: find_replace::Open(Frame(hwnd), view, false); return true;
    case result_window::kReplaceCommand: find_replace::Open(Frame(hwnd), view, true); return true;
    case result_window::kFindNextCommand: find_replace::Repeat(Frame(hwnd), view); return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT: printing::Print(hwnd, view, id == ID_FILE_PRINT); return true;
    case ID_FILE_PRINT_PREVIEW: printing::Preview(hwnd, view); return true;
    case result_window::kPlotCommand:
        if (ListingRef listing = result_window::CurrentListing(hwnd)) {
            // Sent, not posted: the message carries the address of a local variable, which is gone
            // once this block ends.
            SendMessageW(Frame(hwnd), kOpenPlotWindow, 0, reinterpret_cast<LPARAM>(&listing));
        }
        return true;
    case result_window::kCsvCommand: SavePointsCsv(hwnd); return true;
    default: return false;
    }
}

LRESULT CALLBACK ResultProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        const DocumentRef document = AttachCreatedDocument(hwnd, lp);
        HWND view = text_view::Create(hwnd, result_window::kViewId);
        if (!view) {
            return -1;
        }
        SetWindowTextW(view, Widen(document->text).c_str());
        break;
    }
    case WM_SIZE: {
        RECT r;
        GetClientRect(hwnd, &r);
        MoveWindow(result_window::View(hwnd), 0, 0, r.right, r.bottom, TRUE);
        break;  // the MDI child's own sizing (maximize, restore) follows
    }
    case WM_SETFOCUS: SetFocus(result_window::View(hwnd)); return 0;
    case WM_CONTEXTMENU: ContextMenu(hwnd, result_window::View(hwnd), lp); return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == result_window::kViewId && HIWORD(wp) == text_view::kChanged) {
            SetPropW(hwnd, kEditedProperty, reinterpret_cast<HANDLE>(1));
            return 0;
        }
        // 0 is a menu item and 1 an accelerator; other codes are control notifications and go to
        // the default procedure, as do ids Command does not know.
        if (HIWORD(wp) == 0 || HIWORD(wp) == 1) {
            if (Command(hwnd, LOWORD(wp))) {
                return 0;
            }
        }
        break;
    case WM_CLOSE:
        // Returning 0 without calling DefMDIChildProcW is what keeps the window open.
        if (!MayClose(hwnd)) {
            return 0;
        }
        break;
    case WM_GETMINMAXINFO: return ChildMinMaxInfo(hwnd, wp, lp);
    case WM_NCDESTROY:
        find_replace::Forget(result_window::View(hwnd));
        RemovePropW(hwnd, kEditedProperty);
        DetachDocument(hwnd);
        PostMessageW(Frame(hwnd), kChildClosed, 0, 0);
        break;
    default: break;
    }
    return DefMDIChildProcW(hwnd, msg, wp, lp);
}

}  // namespace

namespace result_window {

bool Register(HINSTANCE instance, HICON icon) {
    return RegisterChildClass(instance, kClassName, ResultProc, icon) && text_view::Register(instance);
}

HWND Create(HWND mdiClient, const DocumentRef& document, bool maximized) {
    return CreateChildWindow(kClassName, mdiClient, document, maximized);
}

HWND View(HWND resultWindow) { return GetDlgItem(resultWindow, kViewId); }

// The mark set on the first change stays until the window goes, so text brought back by undo is
// parsed too. Null comes back only when the view has no buffer; a parsed listing may hold no
// points, which is why the context menu and SavePointsCsv test for both.
ListingRef CurrentListing(HWND resultWindow) {
    HWND view = View(resultWindow);
    const DocumentRef doc = DocumentOf(resultWindow);
    if (doc && doc->listing && !GetPropW(resultWindow, kEditedProperty)) {
        return doc->listing;
    }
    const TextBuffer* text = text_view::Buffer(view);
    return text ? std::make_shared<const Listing>(ParseListing(text->Text())) : nullptr;
}

}  // namespace result_window
