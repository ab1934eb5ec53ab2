// Starts a program for a test. Under Wine on a busy machine a process start
// has been seen to fail now and then with nothing wrong in the program, so a
// failed start is tried twice more before the test gives up; every failure's
// error code is kept for the test's message.
#pragma once

#include <windows.h>

#include <string>

inline bool StartProgram(const std::wstring &program, std::wstring commandLine, BOOL inheritHandles,
                         const wchar_t *folder, STARTUPINFOW &startup, PROCESS_INFORMATION &started,
                         std::string &errors) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            Sleep(1000);
        }
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, inheritHandles, 0, nullptr, folder,
                           &startup, &started)) {
            return true;
        }
        errors += (errors.empty() ? "error " : ", then error ") + std::to_string(GetLastError());
    }
    return false;
}
