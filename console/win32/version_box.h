#pragma once
// The version-information box (dialog 100 of the .rc).

#ifndef RC_INVOKED
#include <windows.h>

void ShowVersionBox(HWND owner);
#endif

#define kVersionBoxSecondLine 1000
