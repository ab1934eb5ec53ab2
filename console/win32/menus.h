#pragma once
// The menus and accelerators of the console, built from the shared resource tables.

#include <windows.h>

// A menu bar of a menu resource (128 before any window, 129/130 with one).
HMENU BuildMenuBar(unsigned id);
// The "Window" pop-up of a document menu bar, where the frame lists its windows.
HMENU WindowPopup(HMENU bar);
HACCEL BuildAccelerators(unsigned id);
