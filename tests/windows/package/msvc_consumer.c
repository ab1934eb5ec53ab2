/*
 * A caller built as Visual Studio builds one: compiled for the MSVC ABI and
 * linked by an MSVC-style linker against the SDK's ZDS4_DLL.lib only. It has no
 * C runtime (none of Microsoft's is to be had here): the three system calls it
 * needs are declared below and come from a kernel32.lib made for the test.
 * Prints one line per step; the last says "consumer: ok".
 */
#include "ZDS4_DLL.h"

__declspec(dllimport) void *__stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void *file, const void *data, unsigned long size, unsigned long *written,
                                              void *overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int status);

int _fltused; /* a program with floating point and no C runtime defines it itself */

static void say(const char *text) {
    unsigned long size = 0, written = 0;
    while (text[size])
        ++size;
    WriteFile(GetStdHandle((unsigned long)-11), text, size, &written, 0);
}

static void fail(const char *what) {
    say("consumer: FAILED ");
    say(what);
    say("\r\n");
    ExitProcess(1);
}

/* The entry point lld-link is told of: no C runtime starts us. */
void consumerMain(void) {
    uint32_t count = 0;
    if (ZDS4_GetCount(&count) != ZDS4_RESULT_OK || count == 0)
        fail("ZDS4_GetCount");
    char serial[256];
    if (ZDS4_GetSerialNumber(0, serial) != ZDS4_RESULT_OK)
        fail("ZDS4_GetSerialNumber");
    ZDS4_HANDLE h = 0;
    if (ZDS4_Open(&h, serial) != ZDS4_RESULT_OK)
        fail("ZDS4_Open");
    say("consumer: opened ");
    say(serial);
    say("\r\n");
    /* An integer and a double through the stdcall frame, both ways. */
    uint32_t mode = 1;
    if (ZDS4_HeadSetupMode(h, 0, ZDS4_WRITE, &mode, true) != ZDS4_RESULT_OK)
        fail("write ZDS4_HeadSetupMode");
    mode = 0;
    if (ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &mode, true) != ZDS4_RESULT_OK || mode != 1)
        fail("read ZDS4_HeadSetupMode");
    double upper = 5.25;
    if (ZDS4_OutDecisionMax(h, 0, ZDS4_WRITE, &upper, false) != ZDS4_RESULT_OK)
        fail("write ZDS4_OutDecisionMax");
    upper = 0;
    if (ZDS4_OutDecisionMax(h, 0, ZDS4_READ, &upper, false) != ZDS4_RESULT_OK || upper != 5.25)
        fail("read ZDS4_OutDecisionMax");
    /* A value outside the limits is refused before anything is sent. */
    mode = 7;
    if (ZDS4_HeadSetupMode(h, 0, ZDS4_WRITE, &mode, true) != ZDS4_RESULT_INVALID_PARAMETER)
        fail("refusal of ZDS4_HeadSetupMode 7");
    int32_t controllerError = -1;
    if (ZDS4_GetLastError(&controllerError) != ZDS4_RESULT_INVALID_PARAMETER)
        fail("ZDS4_GetLastError");
    if (ZDS4_Close(h) != ZDS4_RESULT_OK)
        fail("ZDS4_Close");
    say("consumer: ok\r\n");
    ExitProcess(0);
}
