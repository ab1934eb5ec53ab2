#include "interrupt.h"

#include <atomic>
#include <csignal>

namespace zds4::cli {
namespace {

// Lock-free, so the handler may use them; atomic, so a test thread may too.
std::atomic<bool> interrupted{false};
std::atomic<int> watchers{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

extern "C" void onInterrupt(int signal) {
    // A second Ctrl-C ends the tool at once, should a call hang; so does the first when nobody watches.
    std::signal(signal, SIG_DFL);
    if (watchers.load() == 0)
        std::raise(signal);
    else
        interrupted.store(true);
}

} // namespace

void installInterruptHandler() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

void requestInterrupt() { interrupted.store(true); }
void clearInterrupt() { interrupted.store(false); }
bool interruptRequested() { return interrupted.load(); }

WatchInterrupts::WatchInterrupts() { watchers.fetch_add(1); }
WatchInterrupts::~WatchInterrupts() { watchers.fetch_sub(1); }

} // namespace zds4::cli
