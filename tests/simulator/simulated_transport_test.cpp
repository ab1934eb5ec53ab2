// The simulated transport behaves like a port: replies wait in a receive
// queue that a purge empties, and a read with nothing coming waits out its
// time-out and delivers nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "zds4_sim/simulated_transport.h"

namespace zds4::driver {
namespace {

using Clock = std::chrono::steady_clock;

// Exercises the simulated port through the device interface, against the controller registered
// under number 5. Each test builds a Port, which resets that shared controller and opens the
// device, then sends raw frames and takes replies from the receive queue. An empty take means that
// the time-out passed without a byte. The destructor closes the device, so the next test can open
// it again.
struct Port {
    Port() {
        withSimulatedController(5, [](sim::Controller &c) { c.reset(); });
        EXPECT_EQ(openSimulatedDevice(5, device), FT_OK);
    }
    ~Port() {
        if (device)
            device->close();
    }
    // A failed ASSERT leaves only send; the calling test continues.
    void send(const std::string &frame) {
        uint32_t written = 0;
        ASSERT_EQ(device->write(reinterpret_cast<const uint8_t *>(frame.data()), static_cast<uint32_t>(frame.size()),
                                &written),
                  FT_OK);
        ASSERT_EQ(written, frame.size());
    }
    // Returns what one read delivered, which may be less than max, so callers that need a full
    // reply must loop.
    std::string take(uint32_t max) {
        std::string out(max, '\0');
        uint32_t got = 0;
        EXPECT_EQ(device->read(reinterpret_cast<uint8_t *>(out.data()), max, &got), FT_OK);
        out.resize(got);
        return out;
    }
    uint32_t waiting() {
        uint32_t rx = 0, tx = 0, event = 0;
        EXPECT_EQ(device->getStatus(&rx, &tx, &event), FT_OK);
        return rx;
    }
    std::unique_ptr<Device> device;
};

TEST(SimulatedTransport, RepliesWaitInTheQueueUntilReadOrPurged) {
    Port port;
    // A time-out long enough that a read which waited for it stands out from
    // one that a loaded machine merely held up.
    ASSERT_EQ(port.device->setTimeouts(2000, 2000), FT_OK);
    port.send("%EE#RSP5**\r");
    // The 15 bytes are four of header, three of mnemonic, five of data, two asterisks and CR.
    EXPECT_EQ(port.waiting(), 15u);
    const auto start = Clock::now();
    EXPECT_EQ(port.take(1), "%");
    EXPECT_EQ(port.take(100), "EE$RSP00003**\r") << "a read takes what has arrived";
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000)) << "no waiting when bytes are there";

    // Short from here on, because the read after the purge has to wait it out in full.
    ASSERT_EQ(port.device->setTimeouts(30, 30), FT_OK);
    port.send("%EE#RSP5**\r");
    EXPECT_EQ(port.device->purge(FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    EXPECT_EQ(port.waiting(), 0u);
    const auto before = Clock::now();
    EXPECT_EQ(port.take(1), "") << "the purge dropped the reply";
    // One millisecond less than the time-out, as a margin for timer granularity.
    EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(29)) << "the read waited out its time-out";
}

TEST(SimulatedTransport, SlowRepliesArriveByteByByte) {
    Port port;
    ASSERT_EQ(port.device->setTimeouts(1000, 1000), FT_OK);
    // 2000 microseconds per byte spread the 15 bytes over about 30 ms. The bound of 25 ms below
    // allows for time that passes before start is taken.
    withSimulatedController(5, [](sim::Controller &c) { c.injectFault({sim::Fault::Kind::SlowBytes, 2000}); });
    port.send("%EE#RSP5**\r");
    EXPECT_LT(port.waiting(), 15u);
    const auto start = Clock::now();
    std::string reply;
    while (reply.size() < 15)
        reply += port.take(15);
    EXPECT_EQ(reply, "%EE$RSP00003**\r");
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(25));
}

TEST(SimulatedTransport, BytesAlreadyReadDoNotCountAgainstTheRepliesStillWaiting) {
    Port port;
    ASSERT_EQ(port.device->setTimeouts(20, 20), FT_OK);
    const std::string request = "%EE#RHZ00000196000**\r";
    // 96000 limit texts of 11 characters and ten bytes of frame make 1056010 bytes per reply.
    const size_t reply = 11 * 96000 + 10;
    auto drain = [&](size_t bytes) {
        size_t got = 0;
        // Ends when enough bytes have arrived or at the first empty take, so a lost reply shows as
        // a smaller count instead of a hang.
        for (std::string piece; got < bytes && !(piece = port.take(static_cast<uint32_t>(bytes - got))).empty();)
            got += piece.size();
        return got;
    };
    port.send(request + request + request);
    // Leaves 200000 bytes unread. With the next three replies 3368030 bytes wait, while a count
    // that included bytes already read would reach 6336060.
    ASSERT_EQ(drain(3 * reply - 200000), 3 * reply - 200000);
    port.send(request + request + request);
    EXPECT_EQ(drain(200000 + 3 * reply), 200000 + 3 * reply);
}

TEST(SimulatedTransport, ADeviceOpensOnceAtATime) {
    Port port;
    std::unique_ptr<Device> second;
    EXPECT_EQ(openSimulatedDevice(5, second), FT_DEVICE_NOT_OPENED);
    port.device->close();
    // With device empty, Port's destructor skips its close.
    port.device.reset();
    EXPECT_EQ(openSimulatedDevice(5, second), FT_OK);
    // Port does not own this second device, so it is closed by hand.
    second->close();
}

} // namespace
} // namespace zds4::driver
