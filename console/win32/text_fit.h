#pragma once
// Labels and buttons sized from their texts in the page's font, measured, so
// that no text of a page is cut whatever the font and the resolution: a label
// grows to the left into the room before it, a button grows down, then
// sideways, into the free room of its group box. The tables' dialog units
// stay where the text fits.

#include <windows.h>

// Call once a page's controls exist (WM_INITDIALOG).
void FitTextsToControls(HWND page);
