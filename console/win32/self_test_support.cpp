/*
 * Lets a test drive windows on its own thread: messages are pumped while a condition is polled,
 * and check results are printed and counted. A thread timer finds a modal dialog, since the call
 * that opened it does not return until it closes. So the answer must be armed before the dialog is
 * opened; its texts are collected just before the answer runs. The state is file-wide and has no
 * locking.
 */
#include "self_test_support.h"

#include "latin1.h"

#include <cstdio>

namespace self_test {
namespace {

int g_failures = 0;
std::function<void(HWND)> g_answer;
bool g_answered = false;
std::string g_dialogTexts;
UINT_PTR g_dialogTimer = 0;

BOOL CALLBACK CollectText(HWND child, LPARAM texts) {
    *reinterpret_cast<std::string*>(texts) += Text(child) + "\n";
    return TRUE;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = L"";
    if (IsWindowVisible(window) && GetClassNameW(window, name, 16) && wcscmp(name, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Looks for the armed dialog from inside whatever modal loop runs meanwhile.
void CALLBACK DialogTimer(HWND, UINT, UINT_PTR, DWORD) {
    // A WM_TIMER already queued survives KillTimer, so a late tick can arrive with no answer
    // armed.
    if (!g_answer) {
        return;
    }
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) {
        return;
    }
    g_dialogTexts = Text(dialog) + "\n";
    EnumChildWindows(dialog, CollectText, reinterpret_cast<LPARAM>(&g_dialogTexts));
    // Disarmed before the call because the answer may dispatch messages itself, and another tick
    // would then run it twice.
    auto answer = std::move(g_answer);
    g_answer = nullptr;
    KillTimer(nullptr, g_dialogTimer);
    g_dialogTimer = 0;
    answer(dialog);
    g_answered = true;
}

}  // namespace

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

bool Check(bool passed, const std::string& name, const std::string& detail) {
    if (!passed) {
        ++g_failures;
    }
    Print(std::string(passed ? "ok   " : "FAIL ") + name + (detail.empty() || passed ? "" : ": " + detail));
    return passed;
}

int Failures() { return g_failures; }

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Waits at most 10 ms, so done() is polled even when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void Pump(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // The extra second is only a backstop: for 200 ms the condition holds just after 200, well
    // before the 1200 ms time-out.
    PumpUntil([end] { return std::chrono::steady_clock::now() > end; }, duration + std::chrono::seconds(1));
}

void AnswerNextDialog(std::function<void(HWND)> answer) {
    g_answer = std::move(answer);
    g_answered = false;
    g_dialogTexts.clear();
    g_dialogTimer = SetTimer(nullptr, 0, 50, DialogTimer);
}

bool DialogAnswered() { return g_answered; }
const std::string& DialogTexts() { return g_dialogTexts; }

std::string Text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra place for the terminator: "OK" needs 3, and the resize trims to the 2 copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return Narrow(text);
}

std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

}  // namespace self_test
