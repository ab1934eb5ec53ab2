#include "interrupt.h"

#include <atomic>

namespace zds4::cli {
namespace {

// Lock-free, so the handler may use them; atomic, so a test thread may too.
std::atomic<bool> interrupted{false};
std::atomic<int> watchers{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

} // namespace

void requestInterrupt() { interrupted.store(true); }
void clearInterrupt() { interrupted.store(false); }
bool interruptRequested() { return interrupted.load(); }
bool interruptWatched() { return watchers.load() != 0; }

WatchInterrupts::WatchInterrupts() { watchers.fetch_add(1); }
WatchInterrupts::~WatchInterrupts() { watchers.fetch_sub(1); }

} // namespace zds4::cli
