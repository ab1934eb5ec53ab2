// The maintenance entry: the access code, raw driver access and the version
// report of the library's own file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ZDS4_DLL.h"
#include "environment.h"
#include "loaded_library.h"
#include "scripted_device.h"

namespace zds4::test {
namespace {

constexpr uint32_t kMain = 0x4D41494E; // "MAIN"
constexpr uint32_t kPurge = 0x50020304, kRead = 0x52030405, kTimeouts = 0x54050607, kVersion = 0x56010203,
                   kWrite = 0x57040506;

// Sets ZDS4_MAINTENANCE_CODE for one scope.
struct CodeSetting {
    explicit CodeSetting(const char *value) { setEnv("ZDS4_MAINTENANCE_CODE", value); }
    ~CodeSetting() { unsetEnv("ZDS4_MAINTENANCE_CODE"); }
};

TEST(Maintenance, RefusesWithoutCallingTheDriver) {
    struct Case {
        const char *what;
        uint32_t code;
        uint32_t operation;
        bool request;
    } cases[] = {
        {"wrong code", kMain + 1, kPurge, true},
        {"code in the other byte order", 0x4E49414D, kVersion, true},
        {"unknown operation", kMain, 0x50020305, true},
        {"no operation", kMain, 0, true},
        {"no request", kMain, kPurge, false},
    };
    for (const Case &c : cases) {
        ScriptedLink link;
        char buffer[8];
        ZDS4_MaintenanceLink record{link.handle, buffer};
        ZDS4_MaintenanceRequest request{c.operation, 3, 77};
        EXPECT_EQ(ZDS4_Maintenance(c.code, &record, nullptr, nullptr, c.request ? &request : nullptr), 5u) << c.what;
        EXPECT_TRUE(link->calls().empty()) << c.what;
        EXPECT_EQ(request.Operation, c.operation);
        EXPECT_EQ(request.Value1, 3u);
        EXPECT_EQ(request.Value2, 77u) << c.what;
        EXPECT_EQ(ZDS4_GetLastError(nullptr), 5u);
    }
}

TEST(Maintenance, DriverOperationsPassValuesAndStatusesThrough) {
    ScriptedLink link;
    char buffer[16] = "ab\rcd";
    ZDS4_MaintenanceLink record{link.handle, buffer};

    ZDS4_MaintenanceRequest purge{kPurge, 1, 0};
    EXPECT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &purge), 0u);
    EXPECT_EQ(link->calls().back().args, std::vector<uint64_t>{1});
    link->failOn("Purge", 4);
    EXPECT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &purge), 4u);

    ZDS4_MaintenanceRequest write{kWrite, 5, 0};
    link->respond("%EE!\r1F");
    EXPECT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &write), 0u);
    EXPECT_EQ(link->frames().back(), std::string("ab\rcd"));
    EXPECT_EQ(write.Value2, 5u);
    link->shortWrite(2);
    EXPECT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &write), 0u);
    EXPECT_EQ(write.Value2, 2u);

    // The bytes as the driver delivers them, CR included; nothing is checked.
    ZDS4_MaintenanceRequest read{kRead, 16, 99};
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &read), 0u);
    EXPECT_EQ(read.Value2, 7u);
    EXPECT_EQ(std::string(buffer, 7), "%EE!\r1F");
    link->failOn("Read", 7);
    EXPECT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &read), 7u);
    EXPECT_EQ(ZDS4_GetLastError(nullptr), 7u);

    ZDS4_MaintenanceRequest timeouts{kTimeouts, 500, 600};
    EXPECT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &timeouts), 0u);
    EXPECT_EQ(link->calls().back().args, (std::vector<uint64_t>{500, 600}));
    link->failOn("SetTimeouts", 3);
    EXPECT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &timeouts), 3u);
}

TEST(Maintenance, ShortenedTimeOutHoldsForLaterExchanges) {
    ScriptedLink link;
    ZDS4_MaintenanceLink record{link.handle, nullptr};
    ZDS4_MaintenanceRequest timeouts{kTimeouts, 500, 500};
    ASSERT_EQ(ZDS4_Maintenance(kMain, &record, nullptr, nullptr, &timeouts), 0u);
    char data[12];
    BufferDataRequest r{1, 1, 0, data};
    EXPECT_EQ(ZDS4_GetBufferDataNormal(link.handle, 0, &r, true), 6u);
    EXPECT_EQ(link->readTimeout(), 500u);
    EXPECT_EQ(link->count("SetTimeouts"), 1u) << "no exchange sets the time-outs back";
}

TEST(Maintenance, DriverOperationsNeedALinkRecord) {
    for (uint32_t operation : {kPurge, kRead, kTimeouts, kWrite}) {
        ZDS4_MaintenanceRequest request{operation, 1, 2};
        EXPECT_EQ(ZDS4_Maintenance(kMain, nullptr, nullptr, nullptr, &request), 5u);
    }
}

TEST(Maintenance, AccessCodeSetting) {
    struct Case {
        const char *setting;
        uint32_t accepted, refused;
    } cases[] = {
        {"TEST", 0x54455354, kMain},
        {"test", 0x74657374, 0x54455354},
        {"TESTS", kMain, 0x54455354},  // not four characters: ignored
        {"TES", kMain, 0x54455300},
        {"", kMain, 0},
        {"AB1C", kMain, 0x41423143},   // not letters: ignored
        {"AB C", kMain, 0x41422043},
    };
    for (const Case &c : cases) {
        CodeSetting setting(c.setting);
        ZDS4_MaintenanceRequest request{kVersion, 0, 0};
        EXPECT_EQ(ZDS4_Maintenance(c.accepted, nullptr, nullptr, nullptr, &request), 0u) << c.setting;
        EXPECT_EQ(ZDS4_Maintenance(c.refused, nullptr, nullptr, nullptr, &request), 5u) << c.setting;
    }
}

TEST(Maintenance, VersionOfTheLinkedCode) {
    ZDS4_MaintenanceRequest request{kVersion, 1, 1};
    ASSERT_EQ(ZDS4_Maintenance(kMain, nullptr, nullptr, nullptr, &request), 0u);
#ifdef _WIN32
    // Linked into this program, the code reads the program's version resource, and it has none.
    EXPECT_EQ(request.Value1, 0u);
    EXPECT_EQ(request.Value2, 0u);
#else
    EXPECT_EQ(request.Value1, 0x0002001Eu);
    EXPECT_EQ(request.Value2, 0x00020002u);
#endif
}

using MaintenanceFunction = uint32_t(ZDS4_CALL *)(uint32_t, ZDS4_MaintenanceLink *, void *, void *,
                                                   ZDS4_MaintenanceRequest *);

// The version report of a freshly loaded copy of the shared library, as its first call.
ZDS4_MaintenanceRequest versionOfLoaded(const std::string &path, void (*beforeCall)(const std::string &)) {
    ZDS4_MaintenanceRequest request{kVersion, 1, 1};
    LoadedLibrary library(path);
    EXPECT_TRUE(library.loaded()) << library.error();
    auto maintenance = reinterpret_cast<MaintenanceFunction>(library.symbol("ZDS4_Maintenance"));
    EXPECT_NE(maintenance, nullptr);
    if (beforeCall)
        beforeCall(path);
    if (maintenance) {
        EXPECT_EQ(maintenance(kMain, nullptr, nullptr, nullptr, &request), 0u);
    }
    return request;
}

struct ScratchDir {
    // Named after the test and the time, as tests of this program may run at once.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (std::string("zds4_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    ScratchDir() { std::filesystem::create_directories(path); }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

TEST(Maintenance, VersionIsTheFirstCallOfTheSharedLibrary) {
    // A copy under a new name, so that it is loaded afresh even if something loaded the original.
    ScratchDir dir;
#ifdef _WIN32
    const auto copy = dir.path / "ZDS4_first.dll"; // read from its version resource
#else
    const auto copy = dir.path / "libZDS4_first.so";
#endif
    std::filesystem::copy_file(ZDS4_LIBRARY_FILE, copy);
    const ZDS4_MaintenanceRequest request = versionOfLoaded(copy.string(), nullptr);
    EXPECT_EQ(request.Value1, 0x0002001Eu);
    EXPECT_EQ(request.Value2, 0x00020002u);
}

#ifndef _WIN32
// Windows keeps a loaded library's file from being replaced, and reads the
// version resource of the image; the marker scan is the POSIX build's own.
TEST(Maintenance, VersionIsReadFromTheFileOnDisk) {
    // Once the library is loaded its file is replaced by one that records
    // another version; the report follows the file.
    ScratchDir dir;
    const auto copy = dir.path / "libZDS4_replaced.so";
    std::filesystem::copy_file(ZDS4_LIBRARY_FILE, copy);
    const ZDS4_MaintenanceRequest request = versionOfLoaded(copy.string(), [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = std::string("ZDS4_FILE_VERSION=") + "2.30.2.2";
        const size_t at = bytes.find(from + '\0');
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, from.size(), std::string("ZDS4_FILE_VERSION=") + "7.65.4.3");
        const std::string next = path + ".next";
        std::ofstream(next, std::ios::binary) << bytes;
        std::filesystem::rename(next, path);
    });
    EXPECT_EQ(request.Value1, 0x00070041u);
    EXPECT_EQ(request.Value2, 0x00040003u);
}

#endif

} // namespace
} // namespace zds4::test
