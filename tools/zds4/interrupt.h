// Ctrl-C: the tool's signal handler only raises a flag; a buffering cycle
// looks at it between polls, stops buffering and ends with kExitInterrupted.
#pragma once

namespace zds4::cli {

void installInterruptHandler();
void requestInterrupt(); // what the handler does; tests call it themselves
void clearInterrupt();
bool interruptRequested();

} // namespace zds4::cli
