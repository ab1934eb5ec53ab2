/*
 * Ctrl-C during a buffering cycle, as a user at the console gives it: starts
 * zds4.exe (beside this program, on this program's console) on a long cycle
 * into cut.csv, waits until the cycle is under way (zds4 makes the file's
 * temporary sibling first), sends Ctrl-C to the console and prints zds4's
 * exit status: "zds4 exit 130" when it stopped buffering and ended as it should.
 * Needs a console: under Wine, run it on a terminal (script(1) gives one).
 */
#include <windows.h>

#include <stdio.h>

static int temporaryFileExists(void) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(L"cut.csv.*.tmp", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    return 1;
}

int main(void) {
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION zds4;
    wchar_t command[] = L"zds4.exe buffer run --points 60000 --cycle 9 --poll 20 --no-progress --csv cut.csv";
    /* Under Wine on a busy machine a start has been seen to fail now and then: tried three times. */
    int started = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0)
            Sleep(1000);
        started = CreateProcessW(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &zds4);
        if (!started)
            printf("cannot start zds4.exe: error %lu\n", GetLastError());
    }
    if (!started)
        return 2;
    for (int waited = 0; !temporaryFileExists(); waited += 10) {
        if (waited > 20000 || WaitForSingleObject(zds4.hProcess, 10) == WAIT_OBJECT_0) {
            printf("zds4.exe did not start buffering\n");
            return 1;
        }
    }
    Sleep(500); /* the settings written, the cycle started */
    /* To every process of the console; this one lets it pass (set only now: zds4 would inherit it). */
    SetConsoleCtrlHandler(NULL, TRUE);
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        printf("GenerateConsoleCtrlEvent failed: error %lu\n", GetLastError());
        TerminateProcess(zds4.hProcess, 99);
        return 1;
    }
    if (WaitForSingleObject(zds4.hProcess, 20000) != WAIT_OBJECT_0) {
        printf("zds4.exe did not end after Ctrl-C\n");
        TerminateProcess(zds4.hProcess, 99);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(zds4.hProcess, &status);
    printf("zds4 exit %lu\n", status);
    return 0;
}
