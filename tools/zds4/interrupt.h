// Ctrl-C: while a command watches for it (a buffering cycle, a measuring run),
// the tool's signal handler only raises a flag; the command looks at it between
// polls, stops what it started and ends with kExitInterrupted. At any other
// time Ctrl-C ends the tool at once, as it would any program: a call waiting
// for a controller that does not answer is not worth waiting for.
#pragma once

namespace zds4::cli {

void installInterruptHandler(); // one per system: interrupt_posix.cpp, interrupt_windows.cpp
void requestInterrupt(); // what the handler does while watched; tests call it themselves
bool interruptWatched(); // whether a WatchInterrupts lives
void clearInterrupt();
bool interruptRequested();

// Ctrl-C raises the flag instead of ending the tool while one of these lives.
class WatchInterrupts {
public:
    WatchInterrupts();
    ~WatchInterrupts();
    WatchInterrupts(const WatchInterrupts &) = delete;
    WatchInterrupts &operator=(const WatchInterrupts &) = delete;
};

} // namespace zds4::cli
