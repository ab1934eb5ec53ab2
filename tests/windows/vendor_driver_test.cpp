// The vendor-driver path on Windows, through our stand-in ftd2xx.dll beside
// this program: listing and opening, every engine and upload against the
// simulated controller behind it, time bounds under faults, a close during a
// read, the version query from awkward folders and where the driver DLL is
// looked for.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ZDS4_DLL.h"
#include "build_config.h"
#include "environment.h"
#include "link/module_path_windows.h"
#include "standin/standin.h"
#include "start_program.h"
#include "wait_for.h"

namespace zds4::test {
namespace {

using standin::Config;
using standin::Delivery;
using standin::millisecondsSince;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kIoError = 4, kNotFound = 2, kNotOpened = 3, kInvalidTransfer = 6;

uint32_t accessCode() {
    const char *c = ZDS4_DEFAULT_MAINTENANCE_CODE;
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}

uint32_t setTimeouts(ZDS4_HANDLE h, uint32_t ms) {
    ZDS4_MaintenanceLink link{h, nullptr};
    ZDS4_MaintenanceRequest request{0x54050607, ms, ms};
    return ZDS4_Maintenance(accessCode(), &link, nullptr, nullptr, &request);
}

// The data field of a reply: after "%EE$" and the mnemonic, before BCC and CR.
std::string dataOf(const std::string &reply) { return reply.size() >= 10 ? reply.substr(7, reply.size() - 10) : ""; }

std::string sixDecimals(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

class VendorDriver : public ::testing::Test {
protected:
    void SetUp() override {
        unsetEnv("ZDS4_SIMULATOR");
        unsetEnv("ZDS4_PORTS");
        ASSERT_TRUE(driver.ready()) << "ftd2xx.dll (the stand-in) beside the program";
        use(Config{});
    }
    void TearDown() override {
        if (h)
            ZDS4_Close(h);
        driver.cannedReply("");
    }
    void use(const Config &c) { driver.configure(c); }
    void open(const char *serial = "SA000001") { ASSERT_EQ(ZDS4_Open(&h, serial), 0u); }

    standin::StandIn driver;
    ZDS4_HANDLE h = nullptr;
};

TEST_F(VendorDriver, ListsAndOpensByIndexAndBySerial) {
    Config c;
    c.devices = 3;
    use(c);
    uint32_t count = 0;
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    ASSERT_EQ(count, 3u);
    char serial[256];
    ASSERT_EQ(ZDS4_GetSerialNumber(2, serial), 0u);
    EXPECT_STREQ(serial, "SA000003");
    EXPECT_EQ(ZDS4_GetSerialNumber(3, serial), kNotFound);

    ZDS4_HANDLE byIndex = nullptr, again = nullptr;
    ASSERT_EQ(ZDS4_OpenByIndex(2, &byIndex), 0u);
    EXPECT_EQ(ZDS4_Open(&again, "SA000003"), kNotOpened) << "one owner per adapter";
    EXPECT_EQ(ZDS4_Open(&again, "SA999999"), kNotFound);
    open("SA000002");
    uint32_t mode = 1;
    EXPECT_EQ(ZDS4_HeadSetupMode(byIndex, 0, ZDS4_WRITE, &mode, true), 0u);
    mode = 0;
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &mode, true), 0u);
    EXPECT_EQ(mode, 0u) << "each handle reaches its own controller";
    EXPECT_EQ(driver.query(2, "%EE#RMM1**\r"), "%EE$RMM00001**\r");
    EXPECT_EQ(ZDS4_Close(byIndex), 0u);

    const standin::Counters k = driver.counters();
    EXPECT_EQ(k.opens, 2u);
    EXPECT_EQ(k.closes, 1u);
    EXPECT_EQ(k.latencyMs, 2u) << "the lowest latency timer the driver takes";
    EXPECT_EQ(k.eventChar, uint32_t{'\r'});
    EXPECT_EQ(k.eventCharEnabled, 1u);
    EXPECT_EQ(k.notifications, 2u) << "every open waits on the driver's receive event";
}

// Each engine's read through the driver against the model's own answer to the same request.
TEST_F(VendorDriver, EveryEngineReadsWhatTheControllerHolds) {
    Config c = standin::packets();
    c.frozenClock = 1; // measured values hold still between the two reads
    use(c);
    open();
    uint32_t mode = 1;
    double upper = 12.5;
    int32_t delay = 2500;
    ASSERT_EQ(ZDS4_HeadSetupMode(h, 1, ZDS4_WRITE, &mode, true), 0u);
    ASSERT_EQ(ZDS4_OutDecisionMax(h, 1, ZDS4_WRITE, &upper, false), 0u);
    ASSERT_EQ(ZDS4_OutTriggerDelay(h, 0, ZDS4_WRITE, &delay, true), 0u);

    struct Case {
        const char *what;
        std::function<std::string()> viaLibrary;
        const char *request;
        bool numeric;
    };
    const Case cases[] = {
        {"integer", [&] { uint32_t v = 9; EXPECT_EQ(ZDS4_HeadSetupMode(h, 1, ZDS4_READ, &v, true), 0u);
                          return sixDecimals(v); }, "%EE#RMM2**\r", true},
        {"real", [&] { double v = 0; EXPECT_EQ(ZDS4_OutDecisionMax(h, 1, ZDS4_READ, &v, false), 0u);
                       return sixDecimals(v); }, "%EE#RHL4**\r", true},
        {"long", [&] { int32_t v = 0; EXPECT_EQ(ZDS4_OutTriggerDelay(h, 0, ZDS4_READ, &v, true), 0u);
                       return sixDecimals(v); }, "%EE#RDL3**\r", true},
        {"measured", [&] { double v = 0; EXPECT_EQ(ZDS4_GetMeasureValue(h, 0, &v, false), 0u);
                           return sixDecimals(v); }, "%EE#RMD3**\r", true},
        {"dual output", [&] { char record[34]; EXPECT_EQ(ZDS4_GetOutAll(h, record, false), 0u);
                              return std::string(record, sizeof record); }, "%EE#RMB5**\r", false},
    };
    for (const Case &k : cases) {
        const std::string direct = dataOf(driver.query(0, k.request));
        ASSERT_FALSE(direct.empty()) << k.what;
        const standin::Counters before = driver.counters();
        EXPECT_EQ(k.viaLibrary(), k.numeric ? sixDecimals(std::strtod(direct.c_str(), nullptr)) : direct) << k.what;
        const standin::Counters after = driver.counters();
        EXPECT_LE(after.reads - before.reads, after.packets - before.packets + 2) << k.what;
    }
}

// The maintenance entry's raw reads wait as the driver's own: for the bytes
// asked for, or until the read time-out, and woken by nothing else.
TEST_F(VendorDriver, MaintenanceReadsRawBytesWithinTheReadTimeout) {
    use(standin::packets());
    open();
    ASSERT_EQ(setTimeouts(h, 300), 0u);
    char frame[] = "%EE#RMM1**\r", reply[32] = {};
    ZDS4_MaintenanceLink link{h, frame};
    ZDS4_MaintenanceRequest write{0x57040506, 11, 0};
    ASSERT_EQ(ZDS4_Maintenance(accessCode(), &link, nullptr, nullptr, &write), 0u);
    EXPECT_EQ(write.Value2, 11u);
    link.Buffer = reply;
    ZDS4_MaintenanceRequest read{0x52030405, 20, 0};
    const auto start = Clock::now();
    ASSERT_EQ(ZDS4_Maintenance(accessCode(), &link, nullptr, nullptr, &read), 0u);
    const double took = millisecondsSince(start);
    EXPECT_EQ(std::string(reply, read.Value2), driver.query(0, frame)) << "15 of the 20 bytes asked for";
    EXPECT_GE(took, 250);
    EXPECT_LE(took, 1000);
}

// A buffering cycle on the model's clock, its points uploaded in the three
// forms over packets at wire speed: each form agrees with the model, and the
// reads keep pace with the packets rather than with the bytes.
TEST_F(VendorDriver, UploadsAgreeWithTheControllerAndReadPacketsNotBytes) {
    use(standin::packets());
    open();
    constexpr uint32_t kPoints = 2000;
    struct Step {
        uint32_t(ZDS4_CALL *write)(ZDS4_HANDLE, uint32_t, uint32_t *, bool);
        uint32_t value;
    };
    const Step steps[] = {{ZDS4_BufferingMode, 0},      {ZDS4_BufferingType, 1},
                          {ZDS4_BufferingRate, 0},      {ZDS4_BufferStoreNum, kPoints},
                          {ZDS4_BufferSampleTriggerStoreNum, 1}, {ZDS4_BufferSelfStop, 0},
                          {ZDS4_BufferTriggerPoint, 1}, {ZDS4_ExecBuffering, 1}};
    for (const Step &s : steps) {
        uint32_t v = s.value;
        ASSERT_EQ(s.write(h, ZDS4_WRITE, &v, false), 0u);
    }
    driver.advanceClock(1000); // 2000 points of 200 us
    uint32_t state = 0, stop = 0, last = 0;
    ASSERT_EQ(ZDS4_GetBufferState(h, 0, &state, false), 0u);
    ASSERT_EQ(state, 3u);
    ASSERT_EQ(ZDS4_ExecBuffering(h, ZDS4_WRITE, &stop, false), 0u);
    ASSERT_EQ(ZDS4_GetBufferFinalDataPoint(h, 0, &last, false), 0u);
    ASSERT_EQ(last, kPoints);

    const std::string model = dataOf(driver.query(0, "%EE#RLA30000102000**\r"));
    ASSERT_EQ(model.size(), 11u * kPoints);
    std::vector<char> normal(11 * kPoints), rapid(12 * kPoints), binary(4 * kPoints);
    BufferDataRequest n{1, kPoints, 0, normal.data()}, r{1, kPoints, 0, rapid.data()}, b{1, kPoints, 0, binary.data()};
    const int32_t absolute = 0;
    const std::function<uint32_t()> uploads[] = {
        [&] { return ZDS4_GetBufferDataNormal(h, 0, &n, true); },
        [&] { return ZDS4_GetBufferDataRapid(h, 0, &r, &absolute, true); },
        [&] { return ZDS4_GetBufferBinaryData(h, 0, &b, true); },
    };
    for (const auto &upload : uploads) {
        const standin::Counters before = driver.counters();
        ASSERT_EQ(upload(), 0u);
        const standin::Counters after = driver.counters();
        EXPECT_LE(after.reads - before.reads, after.packets - before.packets + 2);
    }
    EXPECT_EQ(std::string(normal.begin(), normal.end()), model);
    for (uint32_t i = 0; i < kPoints; ++i) {
        const std::string text = model.substr(11 * i, 11);
        ASSERT_EQ(std::string(&rapid[12 * i], 12), text.substr(0, 1) + "0" + text.substr(1)) << "point " << i + 1;
        const auto *p = reinterpret_cast<const uint8_t *>(&binary[4 * i]);
        const int32_t bin =
            static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
        ASSERT_EQ(bin, std::llround(std::strtod(text.c_str(), nullptr) * 1e6)) << "point " << i + 1;
    }
}

// The read time-out bounds the whole reply, whatever the adapter does.
TEST_F(VendorDriver, FaultsEndWithinTheirTimeBounds) {
    struct Case {
        const char *what;
        Delivery delivery;
        uint64_t unplugAfter;
        uint32_t timeoutMs;
        uint32_t result;
        double atLeastMs, atMostMs;
    };
    const Case cases[] = {
        {"a byte every 300 ms", Delivery::Trickle, 0, 500, kInvalidTransfer, 450, 1200},
        {"no reply", Delivery::Silent, 0, 500, kInvalidTransfer, 450, 1200},
        {"unplugged within the reply", Delivery::Packets, 5, 10000, kIoError, 0, 300},
    };
    for (const Case &k : cases) {
        Config c;
        c.delivery = k.delivery;
        c.unplugAfterBytes = k.unplugAfter;
        use(c);
        open();
        ASSERT_EQ(setTimeouts(h, k.timeoutMs), 0u);
        uint32_t mode = 0;
        const auto start = Clock::now();
        EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &mode, true), k.result) << k.what;
        const double took = millisecondsSince(start);
        EXPECT_GE(took, k.atLeastMs) << k.what;
        EXPECT_LE(took, k.atMostMs) << k.what;
        EXPECT_EQ(ZDS4_Close(h), 0u) << k.what;
        h = nullptr;
    }
    uint32_t count = 9;
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    EXPECT_EQ(count, 0u) << "the unplugged adapter is no longer listed";
}

// A short reply waits in the adapter for its latency timer unless the library
// lowers it, and not even that long once CR is the event character. Compared
// with the untuned adapter, whose 16 ms no load on this machine can shorten.
TEST_F(VendorDriver, ShortExchangesDoNotWaitForTheLatencyTimer) {
    struct Case {
        const char *what;
        uint32_t refuseLatencyTimer, ignoreEventChar;
    };
    const Case cases[] = {
        {"a driver that keeps its 16 ms", 1, 1},
        {"latency timer at 2 ms", 0, 1},
        {"CR as the event character", 0, 0},
    };
    std::vector<double> medians;
    for (const Case &k : cases) {
        Config c = standin::packets();
        c.refuseLatencyTimer = k.refuseLatencyTimer;
        c.ignoreEventChar = k.ignoreEventChar;
        use(c);
        open();
        std::vector<double> times;
        for (int i = 0; i < 21; ++i) {
            uint32_t mode = 0;
            const auto start = Clock::now();
            ASSERT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &mode, true), 0u) << k.what;
            times.push_back(millisecondsSince(start));
        }
        std::nth_element(times.begin(), times.begin() + 10, times.end());
        medians.push_back(times[10]);
        EXPECT_EQ(ZDS4_Close(h), 0u);
        h = nullptr;
    }
    EXPECT_GE(medians[0], 12) << cases[0].what;
    EXPECT_LE(medians[1], medians[0] / 2) << cases[1].what;
    EXPECT_LE(medians[2], medians[0] / 2) << cases[2].what;
}

// Whether the reader waits on the driver's receive event or, where the driver
// offers none, looks again every millisecond.
TEST_F(VendorDriver, CloseWakesAReaderAtOnce) {
    for (const uint32_t refuseEventNotification : {0u, 1u}) {
        SCOPED_TRACE(refuseEventNotification ? "without the driver's event" : "on the driver's event");
        Config c = standin::packets();
        c.refuseEventNotification = refuseEventNotification;
        use(c);
        open();
        uint32_t mode = 9;
        ASSERT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &mode, true), 0u);
        EXPECT_EQ(mode, 0u);
        EXPECT_EQ(driver.counters().notifications, refuseEventNotification ? 0u : 1u);
        c.delivery = Delivery::Silent;
        use(c);
        uint32_t result = 0;
        Clock::time_point readerDone;
        const uint64_t writesBefore = driver.counters().writes;
        std::thread reader([&] {
            uint32_t value = 0;
            result = ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &value, true); // waits up to 10 s for a reply
            readerDone = Clock::now();
        });
        // The request is out: the reader waits for its reply, or is about to.
        EXPECT_TRUE(test::waitFor([&] { return driver.counters().writes > writesBefore; }));
        const auto start = Clock::now();
        EXPECT_EQ(ZDS4_Close(h), 0u);
        const double closeTook = millisecondsSince(start);
        reader.join();
        h = nullptr;
        // Far below the 10 s time-out, with room for a loaded machine.
        EXPECT_LE(closeTook, 1000);
        EXPECT_LE((std::chrono::duration<double, std::milli>(readerDone - start).count()), 1000);
        EXPECT_EQ(result, kIoError);
    }
}

// A long upload under way, whose reader looks at the queue in stretches of
// time rather than on every packet.
TEST_F(VendorDriver, CloseEndsALongUploadAtOnce) {
    use(standin::packets());
    constexpr uint32_t kPoints = 20000; // 2.4 s on the wire
    std::string reply = "%EE$RLA";
    for (uint32_t i = 0; i < kPoints; ++i)
        reply += "+001.500000";
    driver.cannedReply(reply + "**\r");
    open();
    std::vector<char> points(11 * kPoints);
    BufferDataRequest request{1, kPoints, 0, points.data()};
    uint32_t result = 0;
    Clock::time_point readerDone;
    std::thread reader([&] {
        result = ZDS4_GetBufferDataNormal(h, 0, &request, false);
        readerDone = Clock::now();
    });
    // The upload is under way: some of its bytes have been read.
    EXPECT_TRUE(test::waitFor([&] { return driver.counters().readBytes > 0; }));
    const auto start = Clock::now();
    EXPECT_EQ(ZDS4_Close(h), 0u);
    reader.join();
    h = nullptr;
    EXPECT_LE((std::chrono::duration<double, std::milli>(readerDone - start).count()), 1000); // of 2.4 s
    EXPECT_EQ(result, kIoError);
}

// Folders that the ANSI calls cannot name.
TEST(VersionQuery, ReadsTheFileFromAnyFolder) {
    const std::wstring source = moduleFolder(nullptr) + L"ZDS4_DLL.dll";
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    // The \\?\ form: a folder beyond MAX_PATH is made and named only so.
    const std::wstring base =
        std::wstring(L"\\\\?\\") + temp + L"zds4-version-" + std::to_wstring(GetCurrentProcessId());
    std::wstring longFolder = base + L"\\long";
    while (longFolder.size() < 300)
        longFolder += L"\\a-folder-name-of-forty-characters-each-x";
    const std::wstring folders[] = {base + L"\\Pr\u00fcfstand-\u6e2c\u5b9a-\u03a9", longFolder};
    std::vector<std::wstring> made;
    for (const std::wstring &folder : folders) {
        for (size_t at = base.size(); at != std::wstring::npos; at = folder.find(L'\\', at + 1)) {
            const std::wstring part = folder.substr(0, at);
            if (CreateDirectoryW(part.c_str(), nullptr))
                made.push_back(part);
        }
        if (CreateDirectoryW(folder.c_str(), nullptr))
            made.push_back(folder);
        const std::wstring copy = folder + L"\\ZDS4_DLL.dll";
        ASSERT_TRUE(CopyFileW(source.c_str(), copy.c_str(), FALSE)) << "error " << GetLastError();
        HMODULE m = LoadLibraryW(copy.c_str());
        ASSERT_NE(m, nullptr) << "error " << GetLastError();
        auto maintenance = reinterpret_cast<decltype(&ZDS4_Maintenance)>(
            reinterpret_cast<void *>(GetProcAddress(m, "ZDS4_Maintenance")));
        ASSERT_NE(maintenance, nullptr);
        ZDS4_MaintenanceRequest request{0x56010203, 7, 7};
        EXPECT_EQ(maintenance(accessCode(), nullptr, nullptr, nullptr, &request), 0u);
        EXPECT_EQ(request.Value1, uint32_t{ZDS4_VERSION_MAJOR} << 16 | ZDS4_VERSION_MINOR) << folder.size();
        EXPECT_EQ(request.Value2, uint32_t{ZDS4_VERSION_PATCH} << 16 | ZDS4_VERSION_TWEAK) << folder.size();
        FreeLibrary(m);
        DeleteFileW(copy.c_str());
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        RemoveDirectoryW(it->c_str());
    RemoveDirectoryW(base.c_str());
}

// The driver DLL comes from beside the program; a copy in the current folder
// or on PATH is never loaded.
TEST(DriverSearch, LoadsTheCopyBesideTheProgramOnly) {
    unsetEnv("ZDS4_SIMULATOR");
    const standin::StandIn driver;
    ASSERT_TRUE(driver.ready());
    driver.configure(Config{});
    uint32_t count = 0;
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    EXPECT_EQ(count, 1u) << "the library found the driver";
    const HMODULE loaded = GetModuleHandleW(L"ftd2xx.dll");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(CompareStringOrdinal(modulePath(loaded).c_str(), -1,
                                   (moduleFolder(nullptr) + L"ftd2xx.dll").c_str(), -1, TRUE),
              CSTR_EQUAL);

    // This program alone in one folder, the driver planted in another that is
    // both its current folder and on its PATH.
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring base = temp + std::wstring(L"zds4-planted-") + std::to_wstring(GetCurrentProcessId());
    const std::wstring alone = base + L"\\alone", planted = base + L"\\planted";
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(alone.c_str(), nullptr);
    CreateDirectoryW(planted.c_str(), nullptr);
    const std::wstring program = alone + L"\\vendor_driver_tests.exe";
    ASSERT_TRUE(CopyFileW(modulePath(nullptr).c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(modulePath(loaded).c_str(), (planted + L"\\ftd2xx.dll").c_str(), FALSE));

    wchar_t path[32767];
    const DWORD pathLength = GetEnvironmentVariableW(L"PATH", path, 32767);
    SetEnvironmentVariableW(L"PATH", (planted + L";" + std::wstring(path, pathLength)).c_str());
    std::wstring command =
        L"\"" + program + L"\" --gtest_also_run_disabled_tests --gtest_filter=DriverSearch.DISABLED_PlantedChild";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    std::string startErrors;
    const bool started = StartProgram(program, command, FALSE, planted.c_str(), startup, child, startErrors);
    SetEnvironmentVariableW(L"PATH", std::wstring(path, pathLength).c_str());
    ASSERT_TRUE(started) << startErrors;
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 120000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(exitCode, 0u);
    const std::wstring marker = planted + L"\\child-ran";
    EXPECT_NE(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "the child ran its test";
    for (const std::wstring &f : {marker, planted + L"\\ftd2xx.dll", program})
        DeleteFileW(f.c_str());
    for (const std::wstring &d : {alone, planted, base})
        RemoveDirectoryW(d.c_str());
}

// Run only by the test above, in the copy of this program that has no driver beside it.
TEST(DriverSearch, DISABLED_PlantedChild) {
    unsetEnv("ZDS4_SIMULATOR");
    uint32_t count = 9;
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    EXPECT_EQ(count, 0u);
    ASSERT_EQ(GetModuleHandleW(L"ftd2xx.dll"), nullptr);
    if (!::testing::Test::HasFailure())
        CloseHandle(CreateFileW(L"child-ran", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

} // namespace
} // namespace zds4::test
