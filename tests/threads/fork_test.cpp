// A process that forks while one of its threads is inside a call: in the
// child, the handles of the parent fail at once instead of waiting for locks
// that threads of the parent hold, and the library still opens and uses
// devices of the child's own. The parent's handle keeps working.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "ZDS4_DLL.h"
#include "environment.h"
#include "scripted_device.h"

namespace zds4::test {
namespace {

using Clock = std::chrono::steady_clock;

// What the child checks; a bit of its exit status for each that failed.
int checkInChild(ZDS4_HANDLE inherited) {
    int failed = 0;
    uint32_t status = 0, value = 0;
    if (ZDS4_GetStatus(inherited, &status) != 1)
        failed |= 1;
    if (ZDS4_HeadSetupMode(inherited, 0, ZDS4_READ, &value, true) != 1)
        failed |= 2;
    if (ZDS4_Close(inherited) != 1)
        failed |= 4;
    ZDS4_HANDLE own = nullptr;
    int32_t delay = 0;
    if (ZDS4_Open(&own, "SIM00001") != 0 || ZDS4_OutTriggerDelay(own, 0, ZDS4_READ, &delay, true) != 0 ||
        ZDS4_Close(own) != 0)
        failed |= 8;
    return failed;
}

// Waits up to limit for the child; kills it when it hangs. Its exit status, or -1.
int awaitChild(pid_t child, std::chrono::seconds limit) {
    const auto giveUp = Clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > giveUp) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Fork, TheParentsHandlesFailAtOnceInTheChildAndNewOnesWork) {
    setEnv("ZDS4_SIMULATOR", "1");
    unsetEnv("ZDS4_PORTS");
    ScriptedLink link;
    ASSERT_EQ(driver::FT_SetTimeouts(link.handle, 10000, 10000), 0u);
    link->waitWhenEmpty(true);
    // This thread's call waits for a reply that does not come until the close.
    std::thread caller([&] {
        uint32_t value = 0;
        EXPECT_EQ(ZDS4_HeadSetupMode(link.handle, 0, ZDS4_READ, &value, true), 4u);
    });
    EXPECT_TRUE(link->awaitBlockedRead()); // the close below wakes it either way

    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(checkInChild(link.handle));
    ASSERT_GT(child, 0);
    EXPECT_EQ(awaitChild(child, std::chrono::seconds(20)), 0) << "-1: the child hung or crashed";

    EXPECT_EQ(ZDS4_Close(link.handle), 0u);
    caller.join();
    unsetEnv("ZDS4_SIMULATOR");
}

} // namespace
} // namespace zds4::test
