// The library's serial transport against zds4-sim on a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "sim_process.h"

namespace zds4::e2e {
namespace {

// The zds4-sim of this build.
struct SimProcess : test::SimProcess {
    // Fixes the program to run, leaving the tests to pass just its options.
    explicit SimProcess(std::vector<std::string> args = {}) : test::SimProcess(ZDS4_SIM_PROGRAM, std::move(args)) {}
};

// A test starts its own simulator and then calls open with it. The simulator is a local object of
// the test body, so it is already destroyed when TearDown closes the handle.
class OverPty : public ::testing::Test {
protected:
    void open(SimProcess &sim) {
        ASSERT_TRUE(sim.running());
        // The variable maps a name to a path; ZDS4_Open then finds the pseudo-terminal under
        // PTYSIM.
        setenv("ZDS4_PORTS", ("PTYSIM=" + sim.path()).c_str(), 1);
        unsetenv("ZDS4_SIMULATOR");
        ASSERT_EQ(ZDS4_Open(&h, "PTYSIM"), 0u);
    }
    void TearDown() override {
        // The handle is null if the test ended before opening. The result of closing is not
        // checked, because the other end may be gone by then.
        if (h)
            ZDS4_Close(h);
        unsetenv("ZDS4_PORTS");
    }
    ZDS4_HANDLE h = nullptr;
};

TEST_F(OverPty, SettingsMeasurementAndBufferingGoThroughTheSerialTransport) {
    SimProcess sim;
    open(sim);
    uint32_t v = 1;
    ASSERT_EQ(ZDS4_HeadSetupMode(h, 1, ZDS4_WRITE, &v, true), 0u);
    // Cleared so that the 1 has to come back over the serial line.
    v = 0;
    ASSERT_EQ(ZDS4_HeadSetupMode(h, 1, ZDS4_READ, &v, false), 0u);
    EXPECT_EQ(v, 1u);
    double offset = -1.25, read = 0;
    ASSERT_EQ(ZDS4_OutOffsetInput(h, 1, ZDS4_WRITE, &offset, true), 0u);
    ASSERT_EQ(ZDS4_OutOffsetInput(h, 1, ZDS4_READ, &read, true), 0u);
    EXPECT_EQ(read, -1.25);
    int32_t delay = 10000000, delayRead = 0;
    ASSERT_EQ(ZDS4_OutTriggerDelay(h, 0, ZDS4_WRITE, &delay, false), 0u);
    ASSERT_EQ(ZDS4_OutTriggerDelay(h, 0, ZDS4_READ, &delayRead, false), 0u);
    EXPECT_EQ(delayRead, delay);
    char record[34];
    ASSERT_EQ(ZDS4_GetOutAll(h, record, true), 0u);
    double m = 0;
    ASSERT_EQ(ZDS4_GetMeasureValue(h, 0, &m, true), 0u);
    EXPECT_LT(std::fabs(m), 8.0);

    // A short buffering run: 500 points at 20 us.
    v = 0;
    ASSERT_EQ(ZDS4_CmnSamplingCycle(h, ZDS4_WRITE, &v, true), 0u);
    v = 500;
    ASSERT_EQ(ZDS4_BufferStoreNum(h, ZDS4_WRITE, &v, true), 0u);
    v = 1;
    ASSERT_EQ(ZDS4_ExecBuffering(h, ZDS4_WRITE, &v, true), 0u);
    uint32_t state = 0;
    // The simulator runs on real time here, so the state is polled. After 200 rounds of at least 5
    // ms, about a second, the test gives up and the check below fails.
    for (int i = 0; i < 200 && state != 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(ZDS4_GetBufferState(h, 0, &state, true), 0u);
    }
    ASSERT_EQ(state, 3u);
    std::vector<char> normal(11 * 500), binary(4 * 500);
    BufferDataRequest n{1, 500, 0, normal.data()}, b{1, 500, 0, binary.data()};
    ASSERT_EQ(ZDS4_GetBufferDataNormal(h, 1, &n, true), 0u);
    ASSERT_EQ(ZDS4_GetBufferBinaryData(h, 1, &b, true), 0u);
    for (int i = 0; i < 500; ++i) {
        const auto *p = reinterpret_cast<const uint8_t *>(&binary[4 * i]);
        const int32_t bin = static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
        // Text and binary are two separate requests and must describe the same stored points, to
        // the millionth.
        ASSERT_EQ(std::llround(std::strtod(std::string(&normal[11 * i], 11).c_str(), nullptr) * 1e6), bin) << i;
    }
    int32_t code = 0;
    // One point more than was stored. The controller refuses the request, and its code is fetched
    // before another call can replace it.
    EXPECT_EQ(ZDS4_GetBufferDataNormal(h, 1, &(n = {1, 501, 0, normal.data()}), true), 4u);
    ZDS4_GetLastError(&code);
    EXPECT_EQ(code, static_cast<int32_t>(sim::ErrorCode::BeyondStoredPoints));
}

TEST_F(OverPty, PacedRepliesTakeTheWireTime) {
    SimProcess sim({"--pace"});
    open(sim);
    // 100 limit texts: 1110 reply bytes, 12 ms at 921600 baud.
    std::vector<char> texts(1100);
    LimitDataRequest r{1, 100, texts.data()};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ZDS4_BufferLowerLimit1Data(h, ZDS4_READ, &r, true), 0u);
    // At ten bits per byte 921600 baud carries 92160 bytes a second, which makes 12.04 ms for 1110
    // bytes. There is no upper bound, since a busy machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(11));
    EXPECT_EQ(std::string(texts.data(), 11), "-999.999999");
}

TEST_F(OverPty, PlacesAndRemovesItsLink) {
    // The process id keeps test runs at the same time from using one name.
    const std::string link = ::testing::TempDir() + "zds4-sim-link-" + std::to_string(getpid());
    SimProcess sim({"--link", link});
    ASSERT_TRUE(sim.running());
    char target[256] = {};
    // readlink adds no terminating zero; the cleared array and the byte held back provide it.
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), sim.path());
    setenv("ZDS4_PORTS", ("LINKED=" + link).c_str(), 1);
    ASSERT_EQ(ZDS4_Open(&h, "LINKED"), 0u);
    uint32_t v = 0;
    EXPECT_EQ(ZDS4_SysRs232cBaudrate(h, ZDS4_READ, &v, true), 0u);
    // The simulator is stopped while the library still has the port open.
    EXPECT_EQ(sim.stop(SIGTERM), 0) << "a clean exit on SIGTERM";
    struct stat st {};
    // lstat looks at the link itself. stat would also fail on a link whose terminal is gone, and
    // so could not tell a removed link from a dangling one.
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link is gone";
}

TEST(OverPtyLink, EveryStopSignalRemovesTheLink) {
    for (int signal : {SIGINT, SIGHUP}) {
        const std::string link = ::testing::TempDir() + "zds4-sim-stop-" + std::to_string(getpid());
        SimProcess sim({"--link", link});
        ASSERT_TRUE(sim.running());
        EXPECT_EQ(sim.stop(signal), 0) << "a clean exit on signal " << signal;
        struct stat st {};
        EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link is gone after signal " << signal;
        // Both rounds use the same name, so a link left by a failed round is taken away before the
        // next.
        unlink(link.c_str());
    }
}

TEST_F(OverPty, AControllerStoppedInTheMiddleOfACallGivesADriverStatus) {
    SimProcess sim({"--pace"});
    open(sim);
    // 20000 points of limit data: a reply of 220010 bytes, over two seconds on the wire.
    std::vector<char> texts(11 * 20000);
    LimitDataRequest r{1, 20000, texts.data()};
    // The lambda uses r and texts by reference, so they have to outlive the call; the future is
    // declared after them and is destroyed first.
    auto call = std::async(std::launch::async, [&] { return ZDS4_BufferUpperLimit2Data(h, ZDS4_READ, &r, false); });
    // The reply needs about 2.4 seconds at 92160 bytes a second, so after 200 ms it is well under
    // way.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // SIGKILL cannot be handled, so the simulator gets no chance to finish its reply.
    sim.stop(SIGKILL);
    ASSERT_EQ(call.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "no hang";
    const uint32_t result = call.get();
    EXPECT_NE(result, 0u);
    int32_t code = 99;
    // The failing call ran on another thread, yet its result is visible here: the last result is
    // not kept per thread.
    EXPECT_EQ(ZDS4_GetLastError(&code), result);
    EXPECT_EQ(code, 0) << "a driver status, not a controller error";
    uint32_t v = 0;
    EXPECT_NE(ZDS4_CmnSamplingCycle(h, ZDS4_READ, &v, true), 0u) << "later calls fail too, without a crash";
}

// A client of its own that sends its next requests before it has read all
// replies to the earlier ones: what was already sent does not count against
// the replies still to go.
TEST(OverPtyRaw, AClientThatReadsBehindStillGetsEveryReply) {
    SimProcess sim;
    ASSERT_TRUE(sim.running());
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = ::open(sim.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    // Without raw mode the terminal could echo bytes, hold input back until a line ends and turn
    // the frames' final \r into a newline, which would spoil the byte counts.
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    const std::string three = std::string("%EE#RHZ00000196000**\r") + "%EE#RHZ00000196000**\r" + "%EE#RHZ00000196000**\r";
    // 96000 points of 11 characters and 10 characters around them make 1056010 bytes.
    const size_t reply = 11 * 96000 + 10;
    std::vector<char> buffer(1 << 16);
    auto take = [&](size_t bytes) {
        size_t got = 0;
        pollfd p{fd, POLLIN, 0};
        // Stops at the requested count, or after two seconds without new data. The caller gets the
        // number received, so missing bytes show as a smaller count.
        while (got < bytes && poll(&p, 1, 2000) == 1) {
            const ssize_t n = read(fd, buffer.data(), std::min(buffer.size(), bytes - got));
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        return got;
    };
    ASSERT_EQ(write(fd, three.data(), three.size()), static_cast<ssize_t>(three.size()));
    // Reads 2968030 of the 3168030 bytes and leaves 200000 unread when the next three requests go
    // out.
    ASSERT_EQ(take(3 * reply - 200000), 3 * reply - 200000);
    ASSERT_EQ(write(fd, three.data(), three.size()), static_cast<ssize_t>(three.size()));
    // The rest of the first replies and the whole of the next three, 3368030 bytes together.
    EXPECT_EQ(take(200000 + 3 * reply), 200000 + 3 * reply);
    ::close(fd);
}

} // namespace
} // namespace zds4::e2e
