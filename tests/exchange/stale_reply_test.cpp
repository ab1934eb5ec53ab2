// Replies that come after their exchange gave up, and uploads that go on
// streaming after theirs was abandoned: none of it may be taken for the reply
// of a later request. A value is the controller's answer to this request or
// an error, never something else.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ZDS4_DLL.h"
#include "exchange/session.h"
#include "frame_text.h"
#include "scripted_device.h"

namespace zds4::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A short read time-out, so that a time-out costs little; reads wait on the
// scripted line as on a port.
void onShortTimeouts(ScriptedLink &link, uint32_t readMs) {
    ASSERT_EQ(driver::FT_SetTimeouts(link.handle, readMs, readMs), 0u);
    link->waitWhenEmpty(true);
}

uint32_t readMode(ScriptedLink &link, uint32_t head, uint32_t &value) {
    value = 555;
    return ZDS4_HeadSetupMode(link.handle, head, ZDS4_READ, &value, true);
}

// The driver calls of the last exchange between its purge and its write:
// reads there are the wait for a quiet line.
size_t readsBeforeWrite(const ScriptedDevice &device) {
    size_t reads = 0;
    for (const ScriptedDevice::Call &call : device.calls()) {
        if (call.op == "Write")
            return reads;
        reads += call.op == "Read";
    }
    return reads;
}

TEST(StaleReplies, ALateReplyIsDroppedNotTakenForTheNextRequest) {
    constexpr uint32_t kReadMs = 100;
    // Later than the reader waits, and within the quiet gap after it gave up.
    for (const auto late : {40ms, 150ms}) {
        SCOPED_TRACE(std::to_string(late.count()) + " ms late");
        ScriptedLink link;
        onShortTimeouts(link, kReadMs);
        link->respondLate(normalReply("00001", true), std::chrono::milliseconds(kReadMs) + late); // head A
        link->respond(normalReply("00000", true));                                                // head B
        uint32_t a = 0, b = 0;
        // A machine that oversleeps the reader's wait (Wine under load) lets
        // head A have its own reply; never another one.
        const uint32_t resultA = readMode(link, 0, a);
        EXPECT_TRUE(resultA == 6 ? a == 555 : resultA == 0 && a == 1) << resultA << ", " << a;
        EXPECT_EQ(readMode(link, 1, b), 0u);
        EXPECT_EQ(b, 0u) << "head B was given head A's late reply";

        // In step again: the next exchange writes right after its purge.
        link->clearRecord();
        link->respond(normalReply("00001", true));
        EXPECT_EQ(readMode(link, 1, b), 0u);
        EXPECT_EQ(b, 1u);
        EXPECT_EQ(readsBeforeWrite(*link.device), 0u);
    }
}

// Which endings leave the line to fall quiet before the next request.
TEST(StaleReplies, OnlyAnExchangeThatDidNotTakeItsReplyWholeMakesTheNextOneWait) {
    struct Case {
        const char *what;
        std::string reply; // empty: none comes
        uint32_t io;
        uint32_t result;
        bool nextWaits;
    } cases[] = {
        {"a whole normal reply", normalReply("00001", true), ZDS4_READ, 0, false},
        {"a whole error reply", "%EE!1F**\r", ZDS4_READ, 4, false},
        {"refused before sending", "", 2, 5, false},
        {"silence", "", ZDS4_READ, 6, true},
        {"a cut reply", "%EE$XXX000", ZDS4_READ, 6, true},
        {"a wrong BCC", "%EE$XXX0000100\r", ZDS4_READ, 6, true},
        {"a reply of the wrong length", normalReply("0001", true), ZDS4_READ, 6, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedLink link;
        onShortTimeouts(link, 50);
        if (!c.reply.empty())
            link->respond(c.reply);
        uint32_t value = 0;
        EXPECT_EQ(ZDS4_HeadSetupMode(link.handle, 0, c.io, &value, true), c.result);

        link->clearRecord();
        link->respond(normalReply("00001", true));
        const auto start = Clock::now();
        EXPECT_EQ(readMode(link, 0, value), 0u);
        EXPECT_EQ(value, 1u);
        EXPECT_EQ(readsBeforeWrite(*link.device) > 0, c.nextWaits);
        if (c.nextWaits) {
            EXPECT_GE(Clock::now() - start, exchange::kQuietGap - 1ms) << "the line was not given its quiet gap";
        }
    }
}

TEST(StaleReplies, TheLineIsUsableAgainWithinATimeOutOfAnAbandonedUploadsEnd) {
    constexpr uint32_t kReadMs = 300;
    // The controller sends 40 points where 10 were asked for: the reader gives
    // up on the reply once it is longer than 10 points can make, and the
    // controller goes on sending the rest, one byte a millisecond.
    constexpr uint32_t kAsked = 10, kSent = 40;
    std::string texts;
    for (uint32_t i = 0; i < kSent; ++i) {
        texts += "+000.00000";
        texts += static_cast<char>('0' + i % 10);
    }
    const std::string upload = normalReply(texts, true);
    const auto streamTime = std::chrono::milliseconds(upload.size());

    ScriptedLink link;
    onShortTimeouts(link, kReadMs);
    link->pace(1ms);
    link->deliverPerRead(64);
    link->respond(upload);
    link->respond(normalReply("00003", true));
    std::string data(kAsked * 11, 'x');
    BufferDataRequest request{1, kAsked, 0, data.data()};
    const auto start = Clock::now();
    EXPECT_EQ(ZDS4_GetBufferDataNormal(link.handle, 0, &request, true), 6u);
    EXPECT_LT(Clock::now() - start, streamTime) << "the upload was not abandoned";

    uint32_t state = 0;
    EXPECT_EQ(ZDS4_GetBufferState(link.handle, 0, &state, true), 0u);
    EXPECT_EQ(state, 3u);
    // The stream's end, one read time-out and room for a loaded machine.
    EXPECT_LT(Clock::now() - start, streamTime + std::chrono::milliseconds(kReadMs) + 1000ms);
}

TEST(StaleReplies, ACallOnALineThatStreamsOnGivesUpWithoutSending) {
    constexpr uint32_t kReadMs = 100;
    ScriptedLink link;
    onShortTimeouts(link, kReadMs);
    link->pace(1ms);
    link->deliverPerRead(64);
    link->respondEndless("%EE$XXX", '0'); // a reply that never ends
    uint32_t value = 0;
    EXPECT_EQ(readMode(link, 0, value), 6u);
    for (int call = 0; call < 2; ++call) {
        const auto start = Clock::now();
        EXPECT_EQ(readMode(link, 0, value), 6u);
        const auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(kReadMs) + exchange::kQuietGap - 1ms);
        EXPECT_LT(took, std::chrono::milliseconds(kReadMs) + exchange::kQuietGap + 1000ms); // room for a loaded machine
    }
    EXPECT_EQ(link->frames().size(), 1u) << "a request went out into the stream";
}

} // namespace
} // namespace zds4::test
