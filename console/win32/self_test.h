#pragma once
// --self-test: drives the program's own windows through messages, as an
// operator would, and counts what is not as it should be.

#include <windows.h>

// Runs every check on the frame's windows, closes the program and returns the number of failures.
int RunSelfTest(HWND frame);
