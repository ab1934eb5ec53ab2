#include "interrupt.h"

#include <csignal>

namespace zds4::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int) { interrupted = 1; }

} // namespace

void installInterruptHandler() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

void requestInterrupt() { interrupted = 1; }
void clearInterrupt() { interrupted = 0; }
bool interruptRequested() { return interrupted != 0; }

} // namespace zds4::cli
