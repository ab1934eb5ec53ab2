/*
 * Lets the operator pick one entry from a list in a small modal dialog built in memory.
 * ChooseDocumentKind passes a Choice on its own stack to ChooserProc, which fills the list from it
 * and writes the picked index back before ending the dialog.
 */
#include "chooser.h"

#include "dialog_template.h"

namespace {

struct Choice {
    const std::vector<std::wstring>* kinds;
    int chosen = -1;
};

INT_PTR CALLBACK ChooserProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        // Kept with the dialog because only this message brings the pointer; WM_COMMAND reads it
        // back from here.
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        const auto* choice = reinterpret_cast<const Choice*>(lp);
        HWND list = GetDlgItem(dialog, kChooserListId);
        for (const std::wstring& kind : *choice->kinds) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind.c_str()));
        }
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND: {
        auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtrW(dialog, DWLP_USER));
        // A double click on an entry counts as OK.
        const bool picked = LOWORD(wp) == IDOK || (LOWORD(wp) == kChooserListId && HIWORD(wp) == LBN_DBLCLK);
        if (picked || LOWORD(wp) == IDCANCEL) {
            choice->chosen = picked ? static_cast<int>(SendDlgItemMessageW(dialog, kChooserListId, LB_GETCURSEL, 0, 0)) : -1;
            EndDialog(dialog, picked ? IDOK : IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

}  // namespace

int ChooseDocumentKind(HWND owner, const std::vector<std::wstring>& kinds) {
    // With a single kind there is nothing to ask and its index 0 is returned; an empty list gives
    // -1, as a cancel does.
    if (kinds.size() <= 1) {
        return kinds.empty() ? -1 : 0;
    }
    // The framework's chooser: a list of the kinds under "New", OK and Cancel beside it.
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 180, 64, L"New", kDialogFont, kDialogPointSize);
    dialog.Add(L"STATIC", L"&New", -1, WS_CHILD | WS_VISIBLE, 7, 7, 110, 8);
    // LBS_NOTIFY makes the list report double clicks, and without LBS_SORT its rows keep the order
    // of kinds, so a row number is an index into the vector.
    dialog.Add(L"LISTBOX", L"", kChooserListId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
               7, 17, 110, 40);
    dialog.Add(L"BUTTON", L"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 124, 7, 50, 14);
    dialog.Add(L"BUTTON", L"Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 124, 24, 50, 14);
    Choice choice{&kinds};
    DialogBoxIndirectParamW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), dialog.Get(), owner,
                            ChooserProc, reinterpret_cast<LPARAM>(&choice));
    return choice.chosen;
}
