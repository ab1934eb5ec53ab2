#pragma once
// --self-test: drives the program's own windows through messages, as an
// operator would, and counts what is not as it should be.

#include <windows.h>

// Runs every check on the frame's windows (with layoutOnly: the start-up window, every page's layout
// and the window rules), closes the program and returns the number of failures.
int RunSelfTest(HWND frame, bool layoutOnly = false);
