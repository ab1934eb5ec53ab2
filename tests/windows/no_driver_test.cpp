// A Windows PC without the vendor's USB driver DLL: no hardware devices and
// driver statuses, never a crash; simulated controllers work all the same.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ZDS4_DLL.h"
#include "environment.h"

namespace zds4::test {
namespace {

// Both tests drive the library's C functions in one process and choose its devices through
// environment variables, set before the first call that depends on them and unset at the end so
// that the next test does not inherit them. Statuses are compared as plain numbers, 0 being
// success.
constexpr uint32_t kDeviceNotFound = 2, kInvalidHandle = 1;

TEST(WithoutVendorDriver, NoDevicesAndDriverStatuses) {
    // A copy already loaded would make the test meaningless, so it stops here; the check at the
    // end shows that no call loaded one.
    ASSERT_EQ(GetModuleHandleA("ftd2xx.dll"), nullptr);
    unsetEnv("ZDS4_SIMULATOR");
    setEnv("ZDS4_PORTS", "A1234=COM3"); // serial ports by path are a POSIX matter
    // Not 0 beforehand, so the zero below must have been written by the call.
    uint32_t count = 77;
    EXPECT_EQ(ZDS4_GetCount(&count), 0u);
    EXPECT_EQ(count, 0u);
    char serial[256] = "untouched";
    EXPECT_EQ(ZDS4_GetSerialNumber(0, serial), kDeviceNotFound);
    ZDS4_HANDLE h = nullptr;
    EXPECT_EQ(ZDS4_Open(&h, "A1234"), kDeviceNotFound);
    EXPECT_EQ(ZDS4_OpenByIndex(0, &h), kDeviceNotFound);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(ZDS4_GetLastError(nullptr), kDeviceNotFound);
    uint32_t value = 0;
    EXPECT_EQ(ZDS4_HeadSetupMode(reinterpret_cast<ZDS4_HANDLE>(0x1234), 0, ZDS4_READ, &value, true), kInvalidHandle);
    EXPECT_EQ(GetModuleHandleA("ftd2xx.dll"), nullptr) << "nothing of that name came from elsewhere";
    unsetEnv("ZDS4_PORTS");
}

TEST(WithoutVendorDriver, SimulatedControllersWork) {
    setEnv("ZDS4_SIMULATOR", "2");
    uint32_t count = 0;
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    ASSERT_EQ(count, 2u);
    char serial[256];
    ASSERT_EQ(ZDS4_GetSerialNumber(1, serial), 0u);
    EXPECT_EQ(std::string(serial), "SIM00002");
    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_Open(&h, "SIM00002"), 0u);
    uint32_t mode = 1;
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 1, ZDS4_WRITE, &mode, true), 0u);
    // Cleared so that the 1 expected below can only come from the read.
    mode = 0;
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 1, ZDS4_READ, &mode, false), 0u);
    EXPECT_EQ(mode, 1u);
    double measured = 777.777;
    EXPECT_EQ(ZDS4_GetMeasureValue(h, 0, &measured, true), 0u);
    EXPECT_NE(measured, 777.777);
    EXPECT_EQ(ZDS4_Close(h), 0u);
    unsetEnv("ZDS4_SIMULATOR");
}

} // namespace
} // namespace zds4::test
