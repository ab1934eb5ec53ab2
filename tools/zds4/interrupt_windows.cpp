#include <windows.h>

#include "interrupt.h"

namespace zds4::cli {
namespace {

// Called on a thread of its own. Returning FALSE hands the event on to the
// system, which ends the process: so a second Ctrl-C does, should a call hang,
// and the first when nobody watches.
BOOL WINAPI onControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    if (!interruptWatched() || interruptRequested())
        return FALSE;
    requestInterrupt();
    return TRUE;
}

} // namespace

void installInterruptHandler() { SetConsoleCtrlHandler(onControl, TRUE); }

} // namespace zds4::cli
