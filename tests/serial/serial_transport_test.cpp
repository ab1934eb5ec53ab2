// The serial transport for real, over a pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "ZDS4_DLL.h"
#include "link/driver.h"
#include "link/transport_serial.h"
#include "trace_capture.h"

namespace zds4 {
namespace {

using namespace driver;
using Clock = std::chrono::steady_clock;

// The far end of a pseudo-terminal, standing in for the controller.
class PtyPeer {
public:
    PtyPeer() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = ptsname(master_);
    }
    ~PtyPeer() { hangUp(); }
    bool ok() const { return !path_.empty(); }
    int master() const { return master_; }
    const std::string &path() const { return path_; }
    void send(const std::string &bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    std::string receive(size_t size, int timeoutMs = 30000) {
        std::string got;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < size && Clock::now() < deadline) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) == 1) {
                char buf[256];
                const ssize_t n = ::read(master_, buf, std::min(sizeof buf, size - got.size()));
                if (n > 0)
                    got.append(buf, static_cast<size_t>(n));
            }
        }
        return got;
    }
    void hangUp() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string path_;
};

class SerialTransport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok()) << "no pseudo-terminal available";
        const std::string ports = "PTY1=" + peer.path() + ",/dev/zds4-nodev,/dev/null";
        setenv("ZDS4_PORTS", ports.c_str(), 1);
    }
    void TearDown() override {
        if (handle)
            ZDS4_Close(handle);
        unsetenv("ZDS4_PORTS");
    }

    // Position of a serial number in the device list (FTDI adapters come first).
    int indexOf(const std::string &serial) {
        uint32_t count = 0;
        EXPECT_EQ(ZDS4_GetCount(&count), 0u);
        for (uint32_t i = 0; i < count; ++i) {
            char name[256] = {};
            EXPECT_EQ(ZDS4_GetSerialNumber(i, name), 0u);
            if (serial == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    PtyPeer peer;
    ZDS4_HANDLE handle = nullptr;
};

TEST_F(SerialTransport, ListsPortsFromTheEnvironment) {
    const int pty = indexOf("PTY1");
    ASSERT_GE(pty, 0);
    EXPECT_EQ(indexOf("null"), pty + 1) << "a bare path is named after its last component";
    EXPECT_EQ(indexOf("zds4-nodev"), -1) << "a path that does not exist is no controller";
}

// A count, then each serial number by index, costs one listing: the serial numbers come from
// the count's snapshot while the configuration stays as it was.
TEST(PortList, SerialNumbersByIndexComeFromTheLastCount) {
    const std::string dir = ::testing::TempDir();
    std::vector<std::string> files;
    std::string ports;
    for (int i = 0; i < 3; ++i) {
        files.push_back(dir + "zds4-port-list-" + std::to_string(getpid()) + "-" + std::to_string(i));
        ::close(::open(files.back().c_str(), O_CREAT | O_WRONLY, 0600));
        ports += (i ? ",P" : "P") + std::to_string(i) + "=" + files.back();
    }
    setenv("ZDS4_PORTS", ports.c_str(), 1);
    std::string removeAfterCount;
    auto serials = [&] {
        uint32_t count = 0;
        EXPECT_EQ(ZDS4_GetCount(&count), 0u);
        if (!removeAfterCount.empty())
            ::unlink(removeAfterCount.c_str());
        std::vector<std::string> got;
        for (uint32_t i = 0; i < count; ++i) {
            char name[256] = {};
            EXPECT_EQ(ZDS4_GetSerialNumber(i, name), 0u);
            got.push_back(name);
        }
        return got;
    };
    removeAfterCount = files[1]; // gone between the count and the reads by index
    EXPECT_EQ(serials(), (std::vector<std::string>{"P0", "P1", "P2"}));
    removeAfterCount.clear();
    EXPECT_EQ(serials(), (std::vector<std::string>{"P0", "P2"})) << "the next count lists afresh";
    setenv("ZDS4_PORTS", ("Q=" + files[0]).c_str(), 1);
    char name[256] = {};
    EXPECT_EQ(ZDS4_GetSerialNumber(0, name), 0u);
    EXPECT_STREQ(name, "Q") << "a changed configuration is not answered from the snapshot";
    EXPECT_EQ(ZDS4_GetSerialNumber(1, name), FT_DEVICE_NOT_FOUND);
    unsetenv("ZDS4_PORTS");
    for (const std::string &f : files)
        ::unlink(f.c_str());
}

TEST_F(SerialTransport, OpensBySerialNumberWithLineSettings) {
    ASSERT_EQ(ZDS4_Open(&handle, "PTY1"), 0u);
    // The master side reports the settings of the terminal the library holds
    // (which it keeps others from opening).
    termios tio{};
    ASSERT_EQ(tcgetattr(peer.master(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B921600);
    EXPECT_EQ(cfgetispeed(&tio), B921600);
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode";
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON), 0u) << "CR bytes pass unchanged";
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST_F(SerialTransport, WritesAndReadsBytes) {
    const int index = indexOf("PTY1");
    ASSERT_GE(index, 0);
    ASSERT_EQ(ZDS4_OpenByIndex(static_cast<uint32_t>(index), &handle), 0u);
    const std::string frame = "%EE#RMM165\r";
    uint32_t written = 0;
    ASSERT_EQ(FT_Write(handle, frame.data(), static_cast<uint32_t>(frame.size()), &written), FT_OK);
    EXPECT_EQ(written, frame.size());
    EXPECT_EQ(peer.receive(frame.size()), frame);

    const std::string reply = "%EE$RMM00001\r\n\x00\xff**\r";
    peer.send(reply);
    std::string got;
    for (size_t i = 0; i < reply.size(); ++i) {
        char c = 0;
        uint32_t n = 0;
        ASSERT_EQ(FT_Read(handle, &c, 1, &n), FT_OK);
        ASSERT_EQ(n, 1u);
        got += c;
    }
    EXPECT_EQ(got, reply);

    uint32_t rx = 9, tx = 9, events = 9;
    EXPECT_EQ(FT_GetStatus(handle, &rx, &tx, &events), FT_OK);
    EXPECT_EQ(rx, 0u);
}

TEST_F(SerialTransport, ReadTimesOutAfterTheTimeOutSet) {
    ASSERT_EQ(ZDS4_Open(&handle, "PTY1"), 0u);
    // 200 ms is waited for with the terminal's read timer, 150 ms with poll().
    for (uint32_t timeoutMs : {200u, 150u}) {
        SCOPED_TRACE(timeoutMs);
        ASSERT_EQ(FT_SetTimeouts(handle, timeoutMs, timeoutMs), FT_OK);
        char c = 0;
        uint32_t n = 7;
        const auto start = Clock::now();
        EXPECT_EQ(FT_Read(handle, &c, 1, &n), FT_OK);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_EQ(n, 0u);
        EXPECT_GE(ms, timeoutMs - 20);
        EXPECT_LT(ms, 1500);

        peer.send("y");
        EXPECT_EQ(FT_Read(handle, &c, 1, &n), FT_OK);
        EXPECT_EQ(n, 1u);
        EXPECT_EQ(c, 'y');
    }

    // A multi-byte read gives what arrived when the time-out ran out.
    peer.send("ab");
    char buf[8];
    uint32_t n = 0;
    EXPECT_EQ(FT_Read(handle, buf, sizeof buf, &n), FT_OK);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(std::string(buf, 2), "ab");
}

// A close from another thread ends a call that waits for a reply that never
// comes, whichever way the port waits (the terminal's timer for whole tenths of
// a second, poll() otherwise), long before the read time-out.
TEST_F(SerialTransport, ACloseWakesACallWaitingForItsReply) {
    for (uint32_t timeoutMs : {10000u, 9950u}) {
        SCOPED_TRACE(timeoutMs);
        ASSERT_EQ(ZDS4_Open(&handle, "PTY1"), 0u);
        ASSERT_EQ(FT_SetTimeouts(handle, timeoutMs, timeoutMs), FT_OK);
        uint32_t result = 0;
        Clock::time_point ended;
        std::thread caller([&] {
            uint32_t value = 0;
            result = ZDS4_HeadSetupMode(handle, 0, 0, &value, false);
            ended = Clock::now();
        });
        // The request is out and no reply follows; the caller is then in its
        // read, or about to be: either way the close must end it at once.
        EXPECT_EQ(peer.receive(11), "%EE#RMM1**\r");
        const auto closing = Clock::now();
        EXPECT_EQ(ZDS4_Close(handle), 0u);
        const auto closed = Clock::now();
        caller.join();
        handle = nullptr;
        EXPECT_EQ(result, 4u) << "the waiting call ends with the driver's I/O error";
        // Far below the time-out, with room for a loaded machine.
        EXPECT_LT(closed - closing, std::chrono::milliseconds(2000));
        EXPECT_LT(ended - closing, std::chrono::milliseconds(2000));
    }
}

TEST_F(SerialTransport, PurgeDiscardsPendingBytesIncludingBufferedOnes) {
    ASSERT_EQ(ZDS4_Open(&handle, "PTY1"), 0u);
    ASSERT_EQ(FT_SetTimeouts(handle, 100, 100), FT_OK);
    peer.send("stale bytes");
    char c = 0;
    uint32_t n = 0;
    ASSERT_EQ(FT_Read(handle, &c, 1, &n), FT_OK); // takes what has arrived into the transport's buffer
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(c, 's');
    // The purge must meet every byte sent: wait until all have arrived.
    const auto due = Clock::now() + std::chrono::seconds(30);
    uint32_t rx = 0, tx = 0, events = 0;
    while (FT_GetStatus(handle, &rx, &tx, &events) == FT_OK && rx < 10 && Clock::now() < due)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(rx, 10u);
    EXPECT_EQ(ZDS4_Init(handle), 0u);
    EXPECT_EQ(FT_Read(handle, &c, 1, &n), FT_OK);
    EXPECT_EQ(n, 0u) << "nothing left after the purge";
    peer.send("x");
    EXPECT_EQ(FT_Read(handle, &c, 1, &n), FT_OK);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(c, 'x');
}

TEST_F(SerialTransport, OtherEndClosingGivesAStatusWithoutHanging) {
    ASSERT_EQ(ZDS4_Open(&handle, "PTY1"), 0u);
    peer.hangUp();
    const auto start = Clock::now();
    char c = 0;
    uint32_t n = 0;
    EXPECT_NE(FT_Read(handle, &c, 1, &n), FT_OK);
    EXPECT_EQ(n, 0u);
    uint32_t written = 0;
    EXPECT_NE(FT_Write(handle, "%EE#RMM165\r", 11, &written), FT_OK);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST_F(SerialTransport, APortHasOneOwner) {
    test::TraceCapture trace;
    ASSERT_EQ(ZDS4_Open(&handle, "PTY1"), 0u);
    const std::string busy = "serial port " + peer.path() +
                             " not opened: Resource temporarily unavailable (opened by another handle or process)\n";
    ZDS4_HANDLE second = nullptr;
    EXPECT_EQ(ZDS4_Open(&second, "PTY1"), FT_DEVICE_NOT_OPENED);
    EXPECT_TRUE(trace.contains(busy));
    EXPECT_EQ(second, nullptr);

    // Two names of one file are one device, listed under the first.
    setenv("ZDS4_PORTS", ("PTY1=" + peer.path() + ",PTY2=" + peer.path()).c_str(), 1);
    EXPECT_EQ(indexOf("PTY2"), -1);

    ASSERT_EQ(ZDS4_Close(handle), 0u);
    handle = nullptr;
    // Another process holding the port: its lock is all this one can see.
    const int other = ::open(peer.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(ZDS4_Open(&second, "PTY1"), FT_DEVICE_NOT_OPENED);
    ::close(other);
    ASSERT_EQ(ZDS4_Open(&handle, "PTY1"), 0u) << "free again once the other owner let go";
}

TEST_F(SerialTransport, MissingPortIsNotOpened) {
    test::TraceCapture trace;
    ZDS4_HANDLE h = nullptr;
    EXPECT_EQ(ZDS4_Open(&h, "zds4-nodev"), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(ZDS4_Open(&h, "NOT-LISTED"), FT_DEVICE_NOT_FOUND);
    EXPECT_TRUE(trace.contains("ZDS4_PORTS: entry \"zds4-nodev=/dev/zds4-nodev\" left out: No such file or directory\n"));
}

TEST(PortList, ParsesEntriesAndLeavesOutBadOnes) {
    struct Case {
        const char *ports;
        std::vector<std::string> serials;
    } cases[] = {
        {"A1234=/dev/ttyUSB0,/dev/pts/7", {"A1234", "7"}},
        {"", {}},
        {",,B1=/dev/x,,", {"B1"}},
        {"SIXTEEN_CHARS_XX=/dev/x,FIFTEEN_CHARS_X=/dev/y", {"FIFTEEN_CHARS_X"}},
        {"=/dev/x,NOPATH=,/dev/", {}},
        {"/dev/ttyUSB_with_a_long_name", {}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> got;
        for (const DeviceEntry &e : parsePortList(c.ports))
            got.push_back(e.serialNumber);
        EXPECT_EQ(got, c.serials) << c.ports;
    }
    EXPECT_TRUE(parsePortList(nullptr).empty());
}

TEST(PortList, TakesFtdiSerialNumbersFromById) {
    EXPECT_EQ(serialFromById("usb-FTDI_FT232R_USB_UART_A1234XYZ-if00-port0"), "A1234XYZ");
    EXPECT_EQ(serialFromById("usb-FTDI_Dual_RS232-HS_FT0ABCDE-if01-port0"), "FT0ABCDE");
    EXPECT_EQ(serialFromById("usb-Prolific_PL2303_123-if00-port0"), "");
    EXPECT_EQ(serialFromById("usb-FTDI_FT232R_USB_UART_0123456789ABCDEF-if00-port0"), "") << "too long";
}

} // namespace
} // namespace zds4
