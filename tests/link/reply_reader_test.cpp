#include "link/reply_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "scripted_device.h"

namespace zds4 {
namespace {

using test::ScriptedLink;

// A bound no reply of these tests reaches.
constexpr uint32_t kRoomy = 4096;

TEST(ReplyBuffer, GrowsInWholeStepsOf256) {
    ReplyBuffer b;
    EXPECT_TRUE(b.reserve(0));
    EXPECT_EQ(b.capacity, 0u);
    EXPECT_EQ(b.data, nullptr);
    struct Step {
        uint32_t needed, capacity;
    } steps[] = {{1, 256}, {256, 256}, {257, 512}, {100, 512}, {1025, 1280}, {3000, 3072}};
    for (const Step &s : steps) {
        ASSERT_TRUE(b.reserve(s.needed));
        EXPECT_EQ(b.capacity, s.capacity) << "needed " << s.needed;
    }
    b.release();
    EXPECT_EQ(b.capacity, 0u);
    EXPECT_EQ(b.data, nullptr);
}

TEST(ReplyBuffer, RefusesGrowthBeyondItsCounter) {
    ReplyBuffer b;
    ASSERT_TRUE(b.reserve(10));
    EXPECT_FALSE(b.reserve(UINT32_MAX)); // would need UINT32_MAX rounded up to 256
    EXPECT_EQ(b.capacity, 256u) << "a failed reserve leaves the buffer unchanged";
}

TEST(CrReader, ReadsUpToAndIncludingCrInOneDriverCall) {
    ScriptedLink link;
    link->deliverPerRead(UINT32_MAX);
    link->preload("%EE$RMM00001**\rleft over");
    ReplyBuffer b;
    ASSERT_EQ(readUntilCR(link.handle, b, kRoomy), 0u);
    EXPECT_EQ(std::string(b.text(), b.length), "%EE$RMM00001**\r");
    EXPECT_EQ(b.capacity, 256u) << "an engine-sized reply costs one allocation";
    EXPECT_EQ(link->count("Read"), 1u) << "what has arrived is taken in one call";
    char rest[16] = {};
    uint32_t got = 0;
    ASSERT_EQ(driver::FT_Read(link.handle, rest, sizeof rest, &got), 0u);
    EXPECT_EQ(std::string(rest, got), "left over") << "nothing past the CR left the queue";
}

TEST(CrReader, GrowsGeometricallyUpToTheBound) {
    ScriptedLink link;
    link->deliverPerRead(UINT32_MAX);
    const std::string reply = std::string(100000, 'x') + "\r";
    link->preload(reply);
    ReplyBuffer b;
    ASSERT_EQ(readUntilCR(link.handle, b, longestReply(reply.size() - 10)), 0u);
    EXPECT_EQ(b.length, reply.size());
    EXPECT_LE(link->count("Read"), 12u) << "256, 512, ... bytes: a handful of calls, not 400 steps of 256";
    EXPECT_LT(b.capacity, reply.size() + 256) << "never beyond the longest reply";
}

TEST(CrReader, FinishForTextAfter255BytesAndCr) {
    ScriptedLink link;
    link->preload(std::string(255, 'x') + "\r");
    ReplyBuffer b;
    ASSERT_EQ(readUntilCR(link.handle, b, kRoomy), 0u);
    EXPECT_EQ(b.length, 256u);
    EXPECT_EQ(b.capacity, 256u);
    ASSERT_EQ(finishForText(b), 0u);
    EXPECT_EQ(b.capacity, 512u);
    EXPECT_EQ(b.data[256], '\0');
}

TEST(CrReader, FinishForTextGivesAtLeast256Bytes) {
    ReplyBuffer b;
    ASSERT_EQ(finishForText(b), 0u);
    EXPECT_EQ(b.capacity, 256u);
    EXPECT_EQ(b.data[0], '\0');
}

TEST(CrReader, TimeOutAndDriverFailure) {
    {
        ScriptedLink link;
        link->preload("%EE$RMM"); // then silence
        ReplyBuffer b;
        EXPECT_EQ(readUntilCR(link.handle, b, kRoomy), 6u);
        EXPECT_EQ(std::string(b.text(), b.length), "%EE$RMM") << "what arrived stays in the buffer";
    }
    {
        ScriptedLink link;
        link->preload("%EE$RMM00001**\r");
        link->failOn("Read", 4, 3);
        ReplyBuffer b;
        EXPECT_EQ(readUntilCR(link.handle, b, kRoomy), 4u);
        EXPECT_EQ(b.length, 3u);
    }
    ReplyBuffer b;
    EXPECT_EQ(readUntilCR(reinterpret_cast<driver::FT_HANDLE>(uintptr_t{999999}), b, kRoomy), 1u)
        << "an unknown handle is the driver's invalid-handle status";
}

TEST(CrReader, ABufferThatCannotGrowGivesNineAndKeepsWhatArrived) {
    ScriptedLink link;
    link->preload(std::string(256, 'x') + "\r");
    ReplyBuffer b;
    failGrowth(1); // the first step is had, the second is not
    EXPECT_EQ(readUntilCR(link.handle, b, kRoomy), 9u);
    EXPECT_EQ(b.length, 256u);
    EXPECT_EQ(b.capacity, 256u);
    failGrowth(0);
    EXPECT_EQ(finishForText(b), 9u);
    EXPECT_EQ(b.capacity, 256u);
    EXPECT_TRUE(b.reserve(257)) << "one failure only";
}

struct CountedCase {
    const char *name;
    std::string arriving;
    uint32_t maximum;
    uint32_t result;
    uint32_t count;
};

void PrintTo(const CountedCase &c, std::ostream *os) { *os << c.name; }

class CountedReader : public ::testing::TestWithParam<CountedCase> {};

TEST_P(CountedReader, StopsWhereItShould) {
    const CountedCase &c = GetParam();
    ScriptedLink link;
    link->preload(c.arriving);
    std::string destination(c.maximum + 8, '#');
    uint32_t count = 12345;
    EXPECT_EQ(readCounted(link.handle, reinterpret_cast<uint8_t *>(destination.data()), c.maximum, &count), c.result);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(destination.substr(0, count), c.arriving.substr(0, count));
    EXPECT_EQ(destination.substr(c.maximum), std::string(8, '#')) << "nothing written past maximum";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountedReader,
    ::testing::Values(
        CountedCase{"ErrorHeaderThenSilence", "%EE!", 100, 6, 4},
        CountedCase{"ErrorReplyEndsAtCr", "%EE!1F\rmore bytes", 1000, 0, 7},
        CountedCase{"NormalReplyReadsThroughCr", std::string("%EE$RLC\r\r\r\r\r**\r") + "tail", 15, 0, 15},
        CountedCase{"CrInFirstThreeBytesDoesNotStop", "%\r\r$xyz", 7, 0, 7},
        CountedCase{"ZeroMaximumReadsNothing", "%EE$", 0, 0, 0},
        CountedCase{"ShortNormalReplyTimesOut", "%EE$RLC", 20, 6, 7},
        CountedCase{"ErrorReplyStillBoundedByMaximum", "%EE!1F000000", 8, 0, 8}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CountedReaderFailure, PassesDriverStatusThrough) {
    ScriptedLink link;
    link->preload("%EE$RLC0000");
    link->failOn("Read", 4, 5);
    uint8_t destination[32];
    uint32_t count = 0;
    EXPECT_EQ(readCounted(link.handle, destination, sizeof destination, &count), 4u);
    EXPECT_EQ(count, 5u);
}

} // namespace
} // namespace zds4
