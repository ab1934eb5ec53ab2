#pragma once
// Find and replace in a text view through the common Find and Replace dialogs.

#include <windows.h>

namespace find_replace {

// Opens the modeless Find (or Replace) dialog for the view; one at a time.
void Open(HWND owner, HWND view, bool replace);
// The next match of the last search, or the Find dialog when there was none.
void Repeat(HWND owner, HWND view);
// The open dialog, for the message loop's IsDialogMessage; null when none.
HWND Dialog();
// The view went away: the dialog goes with it.
void Forget(HWND view);

// Searches the view's text from its selection, selects the match; false when there is none.
bool FindNext(HWND view, const char* what, bool down, bool matchCase);
// Replaces every match; returns how many.
int ReplaceAll(HWND view, const char* what, const char* with, bool matchCase);

}  // namespace find_replace
