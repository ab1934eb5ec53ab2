// ZDS4_TRACE=stderr reaches a redirected standard error line by line on
// Windows too, while the program still runs, not in blocks at its end.

#include <windows.h>

#include <gtest/gtest.h>

#include "start_program.h"

#include <chrono>
#include <string>

namespace {

struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h) {
            CloseHandle(h);
        }
    }
};

TEST(TraceOnWindows, ARedirectedStandardErrorGetsEachLineAtOnce) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle errRead, errWrite, inRead, inWrite;
    ASSERT_TRUE(CreatePipe(&errRead.h, &errWrite.h, &inherit, 0));
    ASSERT_TRUE(CreatePipe(&inRead.h, &inWrite.h, &inherit, 0));
    SetHandleInformation(errRead.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(inWrite.h, HANDLE_FLAG_INHERIT, 0);

    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program = path;
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"trace_writer.exe";
    std::wstring line = L"\"" + program + L"\"";
    SetEnvironmentVariableW(L"ZDS4_TRACE", L"stderr");
    SetEnvironmentVariableW(L"ZDS4_SIMULATOR", L"1");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead.h;
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = errWrite.h;
    PROCESS_INFORMATION child{};
    std::string startErrors;
    const bool started = StartProgram(program, line, TRUE, nullptr, si, child, startErrors);
    SetEnvironmentVariableW(L"ZDS4_TRACE", nullptr);
    ASSERT_TRUE(started) << "cannot start trace_writer.exe: " << startErrors;
    CloseHandle(errWrite.h);
    errWrite.h = nullptr;

    // The program waits on its input: whatever arrives now was written while it runs.
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        DWORD ready = 0;
        if (!PeekNamedPipe(errRead.h, nullptr, 0, nullptr, &ready, nullptr)) {
            break;
        }
        if (ready == 0) {
            Sleep(20);
            continue;
        }
        char buffer[512];
        DWORD n = 0;
        if (!ReadFile(errRead.h, buffer, sizeof buffer, &n, nullptr) || n == 0) {
            break;
        }
        got.append(buffer, n);
    }
    const bool running = WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT;
    CloseHandle(inWrite.h);  // lets the program end
    inWrite.h = nullptr;
    WaitForSingleObject(child.hProcess, 20000);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    EXPECT_TRUE(running) << "the program ended before its trace came";
    // Standard error is a text stream: its line ends are CR LF here.
    EXPECT_EQ(got.substr(0, got.find('\n') + 1), "ZDS4_GetCount(), <Normal Complete> Connect Count(*lpCount)=1\r\n") << got;
}

}  // namespace
