#include "interrupt.h"

#include <atomic>
#include <csignal>

namespace zds4::cli {
namespace {

// Lock-free, so the handler may set it; atomic, so a test thread may too.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int signal) {
    interrupted.store(true);
    // A second Ctrl-C ends the tool at once, should a call hang.
    std::signal(signal, SIG_DFL);
}

} // namespace

void installInterruptHandler() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

void requestInterrupt() { interrupted.store(true); }
void clearInterrupt() { interrupted.store(false); }
bool interruptRequested() { return interrupted.load(); }

} // namespace zds4::cli
