// The connection functions over a scripted device list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ZDS4_DLL.h"
#include "link/error_state.h"
#include "scripted_device.h"
#include "trace_capture.h"

namespace zds4 {
namespace {

using driver::DeviceEntry;
using driver::FT_STATUS;
using test::ScriptedDevice;
using test::TraceCapture;

// A device list of scripted devices; each open hands out the prepared device.
class Connection : public ::testing::Test {
protected:
    // The lambda builds the list anew each time it is called, so a test can add devices or set
    // openFailure after SetUp and the next library call sees it. CountsAndNamesDevices relies on
    // this when its count goes from 0 to 2.
    void SetUp() override {
        driver::setDeviceListOverride([this] {
            if (listFailure)
                return std::vector<DeviceEntry>{};
            std::vector<DeviceEntry> list;
            for (size_t i = 0; i < devices.size(); ++i) {
                DeviceEntry e;
                e.serialNumber = serials[i];
                // Holds the fixture pointer and the index, and looks devices[i] up only when the
                // entry is opened. The vectors must therefore still hold that index by then.
                e.open = [this, i](std::unique_ptr<driver::Device> &out) -> FT_STATUS {
                    if (openFailure)
                        return openFailure;
                    out = std::make_unique<Forwarding>(devices[i]);
                    return 0;
                };
                list.push_back(std::move(e));
            }
            return list;
        });
    }
    // The installed lambda holds this, so it must go before the fixture is destroyed; otherwise a
    // later test that lists devices would call into a dead object.
    void TearDown() override { driver::setDeviceListOverride(nullptr); }

    // The handle table owns what it opens; forward to a device the test keeps.
    struct Forwarding : driver::Device {
        explicit Forwarding(std::shared_ptr<ScriptedDevice> d) : d(std::move(d)) {}
        FT_STATUS setTimeouts(uint32_t r, uint32_t w) override { return d->setTimeouts(r, w); }
        FT_STATUS setBaudRate(uint32_t b) override { return d->setBaudRate(b); }
        FT_STATUS setDataCharacteristics(uint8_t a, uint8_t b, uint8_t c) override {
            return d->setDataCharacteristics(a, b, c);
        }
        FT_STATUS purge(uint32_t m) override { return d->purge(m); }
        FT_STATUS write(const uint8_t *p, uint32_t n, uint32_t *w) override { return d->write(p, n, w); }
        FT_STATUS read(uint8_t *p, uint32_t n, uint32_t *g) override { return d->read(p, n, g); }
        FT_STATUS getStatus(uint32_t *a, uint32_t *b, uint32_t *c) override { return d->getStatus(a, b, c); }
        FT_STATUS close() override { return d->close(); }
        // Shared with the fixture's devices vector: when the library destroys the wrapper, the
        // scripted device lives on and the test can still ask for closed() and its calls.
        std::shared_ptr<ScriptedDevice> d;
    };

    // Keeps serials and devices in step, since the lambda in SetUp pairs them by position. That
    // position is also the index the API takes: the first device added is number 0.
    void addDevice(const std::string &serial) {
        serials.push_back(serial);
        devices.push_back(std::make_shared<ScriptedDevice>());
    }

    std::vector<std::string> serials;
    std::vector<std::shared_ptr<ScriptedDevice>> devices;
    FT_STATUS openFailure = 0;
    bool listFailure = false;
};

// The driver calls of a complete open, in order. The callsMade values further down count on the
// same order.
const std::vector<std::string> kSetUpCalls = {"SetTimeouts", "SetBaudRate", "SetDataCharacteristics", "Purge"};

TEST_F(Connection, CountsAndNamesDevices) {
    uint32_t count = 99;
    EXPECT_EQ(ZDS4_GetCount(&count), 0u);
    EXPECT_EQ(count, 0u) << "no controller attached";
    addDevice("A1234");
    addDevice("SIM00002");
    TraceCapture trace;
    EXPECT_EQ(ZDS4_GetCount(&count), 0u);
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(trace.contains("ZDS4_GetCount(), <Normal Complete> Connect Count(*lpCount)=2\n"));
    char serial[256];
    EXPECT_EQ(ZDS4_GetSerialNumber(1, serial), 0u);
    EXPECT_STREQ(serial, "SIM00002");
    EXPECT_TRUE(trace.contains(
        "ZDS4_GetSerialNumber(), <Normal Complete> Serial Number(szSerialNumberBuffer) = SIM00002\n"));
    EXPECT_EQ(ZDS4_GetSerialNumber(2, serial), driver::FT_DEVICE_NOT_FOUND);
    EXPECT_TRUE(trace.contains("ZDS4_GetSerialNumber(), <ERROR : FT_ListDevices failed>\n"));
    EXPECT_EQ(ZDS4_GetLastError(nullptr), driver::FT_DEVICE_NOT_FOUND);
}

TEST_F(Connection, CountIsZeroOnFailure) {
    TraceCapture trace;
    EXPECT_EQ(ZDS4_GetCount(nullptr), driver::FT_INVALID_PARAMETER);
    EXPECT_TRUE(trace.contains("ZDS4_GetCount(), <ERROR : FT_ListDevices failed>\n"));
    EXPECT_EQ(ZDS4_GetLastError(nullptr), driver::FT_INVALID_PARAMETER);
}

TEST_F(Connection, OpensBySerialNumberAndByIndexWithPortSetUp) {
    addDevice("A1234");
    addDevice("B5678");
    TraceCapture trace;
    ZDS4_HANDLE h1 = nullptr, h2 = nullptr;
    // B5678 was added second, so this opens device 1 and the open by index takes device 0. Both
    // devices are then open, one by each route, and the loop can demand the same set-up from both.
    ASSERT_EQ(ZDS4_Open(&h1, "B5678"), 0u);
    EXPECT_TRUE(trace.contains("ZDS4_Open(), <Normal Complete> Serial Number(szSerialNumber)=B5678\n"));
    ASSERT_EQ(ZDS4_OpenByIndex(0, &h2), 0u);
    EXPECT_TRUE(trace.contains("ZDS4_OpenByIndex(), <Normal Complete> Device Number(dwIndex)=0\n"));
    EXPECT_NE(h1, nullptr);
    EXPECT_NE(h1, h2);

    for (const auto &d : devices) {
        EXPECT_EQ(d->callNames(), kSetUpCalls);
        const auto &c = d->calls();
        EXPECT_EQ(c[0].args, (std::vector<uint64_t>{10000, 10000}));
        EXPECT_EQ(c[1].args, (std::vector<uint64_t>{921600}));
        EXPECT_EQ(c[2].args, (std::vector<uint64_t>{8, 0, 0}));
        EXPECT_EQ(c[3].args, (std::vector<uint64_t>{3}));
    }
    EXPECT_EQ(ZDS4_Close(h1), 0u);
    EXPECT_EQ(ZDS4_Close(h2), 0u);
}

TEST_F(Connection, OpenFailuresPassTheDriverStatusThrough) {
    TraceCapture trace;
    ZDS4_HANDLE h = nullptr;
    EXPECT_EQ(ZDS4_Open(&h, "NOSUCH"), driver::FT_DEVICE_NOT_FOUND);
    EXPECT_TRUE(trace.contains("ZDS4_Open(), <ERROR : FT_OpenEx failed>\n"));
    EXPECT_EQ(ZDS4_OpenByIndex(0, &h), driver::FT_DEVICE_NOT_FOUND);
    // The top bit is set: read as a signed number this index would be -2147483648 and pass a plain
    // less-than-count check. It has to be refused like an index just past the end.
    EXPECT_EQ(ZDS4_OpenByIndex(0x80000000u, &h), driver::FT_DEVICE_NOT_FOUND);
    EXPECT_TRUE(trace.contains("ZDS4_OpenByIndex(), <ERROR : FT_Open failed>\n"));
    addDevice("A1234");
    openFailure = driver::FT_DEVICE_NOT_OPENED;
    EXPECT_EQ(ZDS4_Open(&h, "A1234"), driver::FT_DEVICE_NOT_OPENED);
    EXPECT_TRUE(devices[0]->calls().empty()) << "no port set-up after a failed open";
    EXPECT_EQ(ZDS4_GetLastError(nullptr), driver::FT_DEVICE_NOT_OPENED);
}

struct SetUpFailure {
    const char *op;
    const char *trace;
    // Counts the failing call as well: when SetBaudRate fails, SetTimeouts and SetBaudRate have
    // both been made, which gives 2.
    size_t callsMade;
};

// When one of the first three set-up calls fails, the open returns its status and skips the rest,
// yet it has already stored a valid handle. The caller still has to close that handle, or the
// device stays open.
TEST_F(Connection, PortSetUpFailureLeavesTheDeviceOpen) {
    const SetUpFailure cases[] = {
        {"SetTimeouts", "ZDS4_OpenXXX(), <ERROR : FT_SetTimeouts failed>\n", 1},
        {"SetBaudRate", "ZDS4_OpenXXX(), <ERROR : FT_SetBaudRate failed>\n", 2},
        {"SetDataCharacteristics", "ZDS4_OpenXXX(), <ERROR : FT_SetDataCharacteristics failed>\n", 3},
    };
    for (const SetUpFailure &c : cases) {
        SCOPED_TRACE(c.op);
        // Both vectors are cleared together to keep them paired, and each case gets a fresh device
        // with only its own failure set.
        serials.clear();
        devices.clear();
        addDevice("A1234");
        devices[0]->failOn(c.op, 4);
        TraceCapture trace;
        ZDS4_HANDLE h = nullptr;
        EXPECT_EQ(ZDS4_Open(&h, "A1234"), 4u);
        EXPECT_TRUE(trace.contains(c.trace));
        EXPECT_EQ(devices[0]->calls().size(), c.callsMade);
        EXPECT_FALSE(devices[0]->closed());
        EXPECT_EQ(ZDS4_GetLastError(nullptr), 4u);
        EXPECT_EQ(ZDS4_Close(h), 0u) << "the handle is still open";
        EXPECT_TRUE(devices[0]->closed());
    }
}

// Purge comes last in the set-up, and unlike the three calls before it, its failure does not fail
// the open.
TEST_F(Connection, PurgeFailureDuringSetUpIsIgnored) {
    addDevice("A1234");
    devices[0]->failOn("Purge", 4);
    ZDS4_HANDLE h = nullptr;
    EXPECT_EQ(ZDS4_OpenByIndex(0, &h), 0u);
    EXPECT_EQ(ZDS4_Close(h), 0u);
}

TEST_F(Connection, InitCloseAndStatus) {
    addDevice("A1234");
    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_Open(&h, "A1234"), 0u);
    auto &d = *devices[0];
    // Drops the four set-up calls of the open, so the next comparison sees only what ZDS4_Init
    // does.
    d.clearRecord();
    d.preload("pending");
    EXPECT_EQ(ZDS4_Init(h), 0u);
    EXPECT_EQ(d.callNames(), std::vector<std::string>{"Purge"});
    EXPECT_EQ(d.pending(), "");

    d.setEventStatus(0x5A);
    // Five bytes are waiting while the event status is 0x5A, so mixing up the two would show as 5.
    d.preload("12345");
    uint32_t status = 0;
    EXPECT_EQ(ZDS4_GetStatus(h, &status), 0u);
    EXPECT_EQ(status, 0x5Au) << "the event status, not the bytes waiting";
    d.failOn("GetStatus", 4);
    // A marker value: when the driver call fails, the caller's variable must keep what it held.
    status = 777;
    TraceCapture trace;
    EXPECT_EQ(ZDS4_GetStatus(h, &status), 4u);
    EXPECT_EQ(status, 777u);
    EXPECT_TRUE(trace.contains("ZDS4_GetStatus(), <ERROR>\n"));

    d.clearRecord();
    // Close purges first and goes on to close whatever the purge returned, so its result is that
    // of the driver's close alone.
    d.failOn("Purge", 4);
    EXPECT_EQ(ZDS4_Close(h), 0u) << "a failed purge does not surface";
    EXPECT_EQ(d.callNames(), (std::vector<std::string>{"Purge", "Close"}));
    EXPECT_TRUE(trace.contains("ZDS4_Close(), <Normal Complete>\n"));
}

TEST_F(Connection, CloseReportsTheCloseStatus) {
    addDevice("A1234");
    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_Open(&h, "A1234"), 0u);
    devices[0]->failOn("Close", 4);
    TraceCapture trace;
    EXPECT_EQ(ZDS4_Close(h), 4u);
    EXPECT_TRUE(trace.contains("ZDS4_Close(), <ERROR : FT_Close failed>\n"));
}

TEST_F(Connection, StaleAndUnknownHandlesAreRefusedSafely) {
    addDevice("A1234");
    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_Open(&h, "A1234"), 0u);
    ASSERT_EQ(ZDS4_Close(h), 0u);
    ZDS4_HANDLE again = nullptr;
    // Stays open during the loop below. If the stale h reached this new device, closing it there
    // would make the last close of the test fail.
    ASSERT_EQ(ZDS4_Open(&again, "A1234"), 0u);
    EXPECT_NE(again, h) << "a closed handle does not come back for the next open";

    uint32_t status = 0;
    // In turn a closed handle, a null one and a made-up value. Close and GetStatus refuse them
    // with FT_INVALID_HANDLE, while Init returns 0.
    for (ZDS4_HANDLE bad : {h, static_cast<ZDS4_HANDLE>(nullptr), reinterpret_cast<ZDS4_HANDLE>(uintptr_t{0xDEAD})}) {
        EXPECT_EQ(ZDS4_Init(bad), 0u) << "Init on a never-opened handle gives 0";
        EXPECT_EQ(ZDS4_Close(bad), driver::FT_INVALID_HANDLE);
        EXPECT_EQ(ZDS4_GetStatus(bad, &status), driver::FT_INVALID_HANDLE);
    }
    EXPECT_EQ(ZDS4_Close(again), 0u);
}

// Plants a result of 4 and a controller error of 31, as if an earlier call had failed. The
// successful ZDS4_GetCount has to reset both; code starts at 99 to prove that the 0 was written.
TEST_F(Connection, EveryFunctionClearsTheControllerError) {
    setControllerError(31);
    setLastResult(4);
    uint32_t count = 0;
    EXPECT_EQ(ZDS4_GetCount(&count), 0u);
    int32_t code = 99;
    EXPECT_EQ(ZDS4_GetLastError(&code), 0u);
    EXPECT_EQ(code, 0);
}

TEST(LastError, ReportsThePairWithoutChangingIt) {
    setLastResult(4);
    setControllerError(-1);
    int32_t code = 0;
    EXPECT_EQ(ZDS4_GetLastError(&code), 4u);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(ZDS4_GetLastError(nullptr), 4u) << "a null pointer stores nothing";
    EXPECT_EQ(ZDS4_GetLastError(&code), 4u);
    // The pair belongs to no handle or fixture, so it is reset here to keep the planted values
    // from reaching a later test.
    clearLastError();
}

} // namespace
} // namespace zds4
