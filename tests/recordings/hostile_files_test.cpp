// Recordings and replays pointed at what a careful logger refuses: a symbolic
// link to someone else's file, a FIFO nobody reads, /dev/zero, a file or a
// line without end. Each is refused at once, with its reason in the trace.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "ZDS4_DLL.h"
#include "environment.h"
#include "link/recording_reader.h"
#include "trace_capture.h"

namespace zds4 {
namespace {

using Clock = std::chrono::steady_clock;

std::string folder() {
    static const std::string d = [] {
        std::string t = ::testing::TempDir() + "zds4-hostile-XXXXXX";
        return std::string(mkdtemp(t.data()) ? t : ::testing::TempDir());
    }();
    return d;
}

std::string contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool traced(const test::TraceCapture &trace, const std::string &part) {
    for (const std::string &line : trace.lines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *v : {"ZDS4_PORTS", "ZDS4_REPLAY", "ZDS4_RECORD", "ZDS4_REPLAY_TIMING"})
            test::unsetEnv(v);
    }
    void TearDown() override {
        for (const char *v : {"ZDS4_REPLAY", "ZDS4_RECORD", "ZDS4_SIMULATOR"})
            test::unsetEnv(v);
    }
};

TEST_F(HostileFiles, RecordingsGoOnlyIntoRegularFilesOfTheirOwn) {
    const std::string victim = folder() + "/victim", link = folder() + "/link", fifo = folder() + "/fifo",
                      fresh = folder() + "/fresh.recording";
    std::ofstream(victim) << "someone's\n";
    chmod(victim.c_str(), 0644);
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char *reason; // null: recorded
    } cases[] = {
        {link, "it is a symbolic link"},
        {fifo, "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {fresh, nullptr},
    };
    test::setEnv("ZDS4_SIMULATOR", "1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        test::TraceCapture trace;
        test::setEnv("ZDS4_RECORD", c.path.c_str());
        const auto start = Clock::now();
        ZDS4_HANDLE h = nullptr;
        ASSERT_EQ(ZDS4_OpenByIndex(0, &h), 0u) << "a recording refused is no reason to refuse the controller";
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(ZDS4_Close(h), 0u);
        if (c.reason) {
            EXPECT_TRUE(traced(trace, std::string("cannot record into ") + c.path + ": " + c.reason));
        }
    }
    EXPECT_EQ(contents(victim), "someone's\n");
    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(contents(fresh).find("SIM00001 open status=0"), std::string::npos);
}

TEST_F(HostileFiles, ReplaysReadBoundedRegularFilesOnly) {
    const std::string fifo = folder() + "/replay-fifo", big = folder() + "/big", longLine = folder() + "/long-line";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        const int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); // sparse: costs no disk
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(driver::recording::kMaxRecordingBytes) + 1), 0);
        close(fd);
        std::ofstream(longLine) << "0.1 SIM9 open status=0\n0.2 SIM9 exchange request=\""
                                << std::string(driver::recording::kMaxRecordingLine, 'x') << "\"\n";
    }
    struct Case {
        std::string path;
        const char *reason;
    } cases[] = {
        {"/dev/zero", "it is not a regular file"},
        {fifo, "it is not a regular file"},
        {big, "it is larger than 64 MiB"},
        {longLine, "line 2 is longer than 8 MiB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        test::TraceCapture trace;
        test::setEnv("ZDS4_REPLAY", c.path.c_str());
        const auto start = Clock::now();
        uint32_t count = 99;
        EXPECT_EQ(ZDS4_GetCount(&count), 0u);
        EXPECT_EQ(count, 0u);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(traced(trace, "cannot replay " + c.path + ": " + c.reason));
    }
}

} // namespace
} // namespace zds4
#endif
