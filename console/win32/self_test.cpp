#include "self_test.h"

int RunSelfTest(HWND frame) {
    DestroyWindow(frame);
    return 0;
}
