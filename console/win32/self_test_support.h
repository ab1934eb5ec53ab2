#pragma once
// What the self-test needs to drive its own windows: checks that count
// failures, a message pump with a time-out, answers to modal dialogs, window texts.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace self_test {

// Prints "ok" or "FAIL" with the name; counts failures.
bool Check(bool passed, const std::string& name, const std::string& detail = {});
int Failures();
void Print(const std::string& line);

// Runs the message loop until done() holds or the time runs out; false on time-out.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
void Pump(std::chrono::milliseconds duration);

// The next modal dialog of this thread (a message box, the chooser, the version
// box) is handled by answer, called with it once it is up; the texts of the
// dialog and all its controls are kept for DialogTexts().
void AnswerNextDialog(std::function<void(HWND dialog)> answer);
// True once the armed dialog came and was answered.
bool DialogAnswered();
// Caption and every control's text of the last answered dialog, one per line.
const std::string& DialogTexts();

std::string Text(HWND window);
std::string ItemText(HWND dialog, int id);

}  // namespace self_test
