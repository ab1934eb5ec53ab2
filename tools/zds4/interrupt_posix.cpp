#include <csignal>

#include "interrupt.h"

namespace zds4::cli {
namespace {

extern "C" void onInterrupt(int signal) {
    // A second Ctrl-C ends the tool at once, should a call hang; so does the
    // first when nobody watches.
    std::signal(signal, SIG_DFL);
    if (!interruptWatched())
        std::raise(signal);
    else
        requestInterrupt();
}

} // namespace

void installInterruptHandler() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

} // namespace zds4::cli
