// Replies that misbehave on the wire, against every reader: each call ends
// with 6 within the read time-out plus the wire time of the longest reply its
// request can bring, however long, endless or slow the reply is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "ZDS4_DLL.h"
#include "scripted_device.h"

namespace zds4 {
namespace {

using test::ScriptedDevice;
using test::ScriptedLink;
using namespace std::chrono_literals;

constexpr uint32_t kReadMs = 200;
#ifdef _WIN32
constexpr auto kSlack = 2000ms; // Wine's first timed waits may oversleep by a second
#else
constexpr auto kSlack = 300ms;
#endif

struct Reader {
    const char *name;
    std::string reply; // a good one, BCC switched off
    std::function<uint32_t(ZDS4_HANDLE)> call;
    bool crTerminated; // bounded by length: the rest is purged when it is overrun
};

char g_data[64];

const Reader kReaders[] = {
    {"setting", "%EE$RHC00123**\r",
     [](ZDS4_HANDLE h) {
         uint32_t value = 0;
         return ZDS4_HeadAlarmDelayTimes(h, 0, 0, &value, false);
     },
     true},
    {"normal", "%EE$RLA+012.345678-000.000250**\r",
     [](ZDS4_HANDLE h) {
         BufferDataRequest r{1, 2, 0, g_data};
         return ZDS4_GetBufferDataNormal(h, 0, &r, false);
     },
     true},
    {"limit data", "%EE$RHZ+012.345678-000.000250**\r",
     [](ZDS4_HANDLE h) {
         LimitDataRequest r{1, 2, g_data};
         return ZDS4_BufferUpperLimit1Data(h, 0, &r, false);
     },
     true},
    {"binary", std::string("%EE$RLC\0\x0b\xc6\x14\xff\xff\xff\xff**\r", 18),
     [](ZDS4_HANDLE h) {
         BufferDataRequest r{1, 2, 0, g_data};
         return ZDS4_GetBufferBinaryData(h, 0, &r, false);
     },
     false},
    {"rapid", "%EE$RLB+012.345678+1**\r",
     [](ZDS4_HANDLE h) {
         BufferDataRequest r{1, 2, 0, g_data};
         const int32_t absolute = 0;
         return ZDS4_GetBufferDataRapid(h, 0, &r, &absolute, false);
     },
     false},
};

struct Shape {
    const char *name;
    std::function<void(ScriptedDevice &, const std::string &good)> script;
    bool quick; // over long before any time-out could run out
};

const Shape kShapes[] = {
    {"too long", [](ScriptedDevice &d, const std::string &good) { d.respond(good.substr(0, 7) + std::string(100000, '0') + "**\r"); },
     true},
    {"endless", [](ScriptedDevice &d, const std::string &good) { d.respondEndless(good.substr(0, 7), '0'); }, true},
    {"dribbled",
     [](ScriptedDevice &d, const std::string &good) {
         // Every byte well inside the read time-out, without end: only the
         // bound on the whole reply's time ends it this soon.
         d.respondEndless(good.substr(0, 7), '0');
         d.pace(25ms);
     },
     false},
    {"cut",
     [](ScriptedDevice &d, const std::string &good) {
         d.respond(good);
         d.limitReads(8);
     },
     false},
    {"garbage", [](ScriptedDevice &d, const std::string &) { d.respond("\x01\x7fgar%EE$bage\r"); }, false},
};

TEST(ReplyShapes, EveryReaderEndsWithSixInBoundedTime) {
    std::string table;
    for (const Reader &reader : kReaders) {
        for (const Shape &shape : kShapes) {
            SCOPED_TRACE(std::string(reader.name) + ", " + shape.name);
            ScriptedLink link;
            ASSERT_EQ(driver::FT_SetTimeouts(link.handle, kReadMs, kReadMs), 0u);
            link->waitWhenEmpty(true);
            link->deliverPerRead(UINT32_MAX);
            shape.script(*link.device, reader.reply);
            const auto start = std::chrono::steady_clock::now();
            const uint32_t result = reader.call(link.handle);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            EXPECT_EQ(result, 6u);
            // The longest reply of these requests is on the wire for about a millisecond.
            EXPECT_LT(ms, std::chrono::milliseconds(kReadMs) + kSlack);
            if (shape.quick) {
                EXPECT_LT(ms, std::chrono::milliseconds(kReadMs)) << "no time-out needed to give up";
            }
            if (shape.quick && reader.crTerminated) {
                bool rxPurged = false;
                for (const auto &c : link->calls())
                    rxPurged |= c.op == "Purge" && c.args == std::vector<uint64_t>{driver::FT_PURGE_RX};
                EXPECT_TRUE(rxPurged) << "the rest of a reply too long is dropped";
            }
            char line[96];
            std::snprintf(line, sizeof line, "  %-10s %-9s result %u in %4lld ms\n", reader.name, shape.name,
                          static_cast<unsigned>(result), static_cast<long long>(ms.count()));
            table += line;
        }
    }
    std::printf("%s", table.c_str());
}

TEST(ReplyShapes, GoodRepliesStillPassWhenTheyArriveInPieces) {
    for (const Reader &reader : kReaders) {
        SCOPED_TRACE(reader.name);
        ScriptedLink link;
        ASSERT_EQ(driver::FT_SetTimeouts(link.handle, kReadMs, kReadMs), 0u);
        link->waitWhenEmpty(true);
        link->deliverPerRead(3);
        link->respond(reader.reply);
        EXPECT_EQ(reader.call(link.handle), 0u);
    }
}

// A read blocked on a handle that another thread closes ends at once with an
// I/O error, and the close does not wait out the read time-out.
TEST(ReplyShapes, CloseWakesAReadBlockedOnTheSameHandle) {
    ScriptedLink link;
    ASSERT_EQ(driver::FT_SetTimeouts(link.handle, 10000, 10000), 0u);
    link->waitWhenEmpty(true); // and no reply comes
    uint32_t result = 0;
    std::chrono::steady_clock::time_point readerDone;
    std::thread reader([&] {
        result = kReaders[0].call(link.handle);
        readerDone = std::chrono::steady_clock::now();
    });
    EXPECT_TRUE(link->awaitBlockedRead()); // the close below wakes it either way
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZDS4_Close(link.handle), 0u);
    const auto closed = std::chrono::steady_clock::now() - start;
    reader.join();
    // Far below the read's 10 s time-out, with room for a loaded machine.
    EXPECT_LT(closed, 2000ms);
    EXPECT_LT(readerDone - start, 2000ms);
    EXPECT_EQ(result, driver::FT_IO_ERROR);
    EXPECT_TRUE(link->closed());
}

} // namespace
} // namespace zds4
