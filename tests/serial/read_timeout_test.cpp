// The read time-out holds on every kind of file a user can name in ZDS4_PORTS,
// not only on terminals whose own read timer does the waiting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "ZDS4_DLL.h"
#include "link/driver.h"

namespace zds4 {
namespace {

using namespace driver;
using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A file to open as a port; it lives as long as the object.
struct PortFile {
    std::string path;
    std::function<void()> cleanUp;
    ~PortFile() {
        if (cleanUp)
            cleanUp();
    }
};

struct Kind {
    const char *name;
    std::function<void(PortFile &)> make;
};

const Kind kKinds[] = {
    {"pseudo-terminal master", [](PortFile &f) { f.path = "/dev/ptmx"; }},
    {"pipe",
     [](PortFile &f) {
         int ends[2];
         ASSERT_EQ(pipe(ends), 0);
         f.path = "/proc/self/fd/" + std::to_string(ends[0]);
         f.cleanUp = [=] {
             close(ends[0]);
             close(ends[1]);
         };
     }},
    {"FIFO",
     [](PortFile &f) {
         char dir[] = "/tmp/zds4-fifo-XXXXXX";
         ASSERT_NE(mkdtemp(dir), nullptr);
         f.path = std::string(dir) + "/port";
         ASSERT_EQ(mkfifo(f.path.c_str(), 0600), 0);
         f.cleanUp = [path = f.path, d = std::string(dir)] {
             unlink(path.c_str());
             rmdir(d.c_str());
         };
     }},
};

TEST(ReadTimeOut, HoldsOnFilesWithoutATerminalTimer) {
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        PortFile file;
        kind.make(file);
        ASSERT_FALSE(file.path.empty());
        setenv("ZDS4_PORTS", ("PORT=" + file.path).c_str(), 1);
        ZDS4_HANDLE h = nullptr;
        ASSERT_EQ(ZDS4_Open(&h, "PORT"), 0u);
        // 200 ms is what a terminal timer could express, 150 ms is not.
        for (uint32_t timeoutMs : {200u, 150u}) {
            SCOPED_TRACE(timeoutMs);
            ASSERT_EQ(FT_SetTimeouts(h, timeoutMs, timeoutMs), FT_OK);
            char c = 0;
            uint32_t n = 7;
            auto start = Clock::now();
            EXPECT_EQ(FT_Read(h, &c, 1, &n), FT_OK);
            EXPECT_EQ(n, 0u);
            EXPECT_GE(msSince(start), timeoutMs - 20);
            EXPECT_LT(msSince(start), 1500);

            // A whole exchange: the request goes out, no reply comes.
            uint32_t value = 0;
            start = Clock::now();
            EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &value, false), 6u);
            EXPECT_LT(msSince(start), 1500);
        }
        EXPECT_EQ(ZDS4_Close(h), 0u);
        unsetenv("ZDS4_PORTS");
    }
}

} // namespace
} // namespace zds4
