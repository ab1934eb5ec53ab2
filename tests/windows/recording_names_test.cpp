// A recording, its replay and the replay's report under names outside the
// ANSI code page, as a user in Japan or Greece gives them: each names the
// file it says, and the report names the recording in UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "ZDS4_DLL.h"
#include "environment.h"

namespace zds4::test {
namespace {

std::string contents(const std::wstring &path) {
    std::string text;
    if (FILE *f = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

uint32_t readMode(ZDS4_HANDLE h) {
    uint32_t mode = 99;
    EXPECT_EQ(ZDS4_HeadSetupMode(h, 0, ZDS4_READ, &mode, true), 0u);
    return mode;
}

TEST(RecordingNames, OutsideTheAnsiCodePageRecordReplayAndReport) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring stem = std::wstring(temp) + L"zds4-\u8a18\u9332-\u03a9-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring recording = stem + L".log", report = stem + L"-report.txt";
    const std::string recordingUtf8 = "zds4-\xe8\xa8\x98\xe9\x8c\xb2-\xce\xa9-" + std::to_string(GetCurrentProcessId()) + ".log";

    // Wine gives out the same few process ids again: what a run before left would be appended to.
    DeleteFileW(recording.c_str());
    DeleteFileW(report.c_str());
    setEnv("ZDS4_SIMULATOR", "1");
    _wputenv_s(L"ZDS4_RECORD", recording.c_str());
    uint32_t count = 0;
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    ASSERT_EQ(count, 1u);
    ZDS4_HANDLE h = nullptr;
    ASSERT_EQ(ZDS4_OpenByIndex(0, &h), 0u);
    const uint32_t recorded = readMode(h);
    EXPECT_EQ(ZDS4_Close(h), 0u);
    unsetEnv("ZDS4_RECORD");
    EXPECT_NE(contents(recording).find(" SIM00001 open status=0"), std::string::npos)
        << "the recording is in the file of that name";

    setEnv("ZDS4_SIMULATOR", "0");
    _wputenv_s(L"ZDS4_REPLAY", recording.c_str());
    _wputenv_s(L"ZDS4_REPLAY_REPORT", report.c_str());
    ASSERT_EQ(ZDS4_GetCount(&count), 0u);
    ASSERT_EQ(count, 1u) << "the recording's controller";
    ASSERT_EQ(ZDS4_OpenByIndex(0, &h), 0u);
    EXPECT_EQ(readMode(h), recorded);
    EXPECT_EQ(ZDS4_Close(h), 0u);
    unsetEnv("ZDS4_REPLAY");
    unsetEnv("ZDS4_REPLAY_REPORT");
    unsetEnv("ZDS4_SIMULATOR");
    const std::string said = contents(report);
    EXPECT_NE(said.find("SIM00001: replayed 1 of 1 recorded exchanges of "), std::string::npos) << said;
    EXPECT_NE(said.find(recordingUtf8), std::string::npos) << said;
    DeleteFileW(report.c_str());
    DeleteFileW(recording.c_str()); // still open in this process on Windows: left in the temporary folder then
}

} // namespace
} // namespace zds4::test
