// Raw access to an open link below the command protocol, guarded by the
// access code, and the report of the library's own file version.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string_view>

#include "ZDS4_DLL.h"
#include "build_config.h"
#include "link/driver.h"
#include "link/error_state.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zds4 {
namespace {

// The high byte of each operation code is its letter.
enum : uint32_t {
    kPurge = 0x50020304,
    kRead = 0x52030405,
    kSetTimeouts = 0x54050607,
    kVersion = 0x56010203,
    kWrite = 0x57040506,
};

static_assert(sizeof(ZDS4_DEFAULT_MAINTENANCE_CODE) == 5, "the access code is four characters");

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Four characters, the first in the most significant byte.
uint32_t codeOf(const char *letters) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | static_cast<uint8_t>(letters[i]);
    return code;
}

// The build's code, unless ZDS4_MAINTENANCE_CODE holds exactly four ASCII
// letters; anything else there is ignored. The code is never traced.
uint32_t accessCode() {
    const char *setting = std::getenv("ZDS4_MAINTENANCE_CODE");
    if (setting) {
        char letters[5];
        std::size_t size = 0;
        while (size < sizeof letters && setting[size] != '\0') {
            letters[size] = setting[size];
            ++size;
        }
        if (size == 4 && isAsciiLetter(letters[0]) && isAsciiLetter(letters[1]) && isAsciiLetter(letters[2]) &&
            isAsciiLetter(letters[3]))
            return codeOf(letters);
    }
    return codeOf(ZDS4_DEFAULT_MAINTENANCE_CODE);
}

struct FileVersion {
    uint32_t high = 0; // major x 65536 + minor
    uint32_t low = 0;  // build x 65536 + revision
};

#if defined(_WIN32)

// The version resource of the module this code lives in.
FileVersion readOwnFileVersion() {
    FileVersion version;
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&readOwnFileVersion), &module))
        return version;
    char path[260];
    GetModuleFileNameA(module, path, sizeof path);
    path[sizeof path - 1] = '\0';
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return version;
    void *block = std::malloc(size);
    if (!block)
        return version;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    if (GetFileVersionInfoA(path, 0, size, block) &&
        VerQueryValueA(block, "\\", reinterpret_cast<void **>(&fixed), &fixedSize) && fixed &&
        fixedSize >= sizeof(VS_FIXEDFILEINFO)) {
        version.high = fixed->dwFileVersionMS;
        version.low = fixed->dwFileVersionLS;
    }
    std::free(block);
    return version;
}

#else

// The version recorded in the library's file when it was built. The scan
// takes its key from this array, so the key appears in the file only here.
[[gnu::used]] const char kVersionMarker[] = "ZDS4_FILE_VERSION=" ZDS4_VERSION_TEXT;
constexpr std::size_t kKeySize = sizeof("ZDS4_FILE_VERSION=") - 1;

// "major.minor.build.revision" followed by a NUL, each part below 65536.
bool parseVersion(std::string_view text, FileVersion &out) {
    uint32_t parts[4] = {};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t first = at;
        uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 5)
            value = value * 10 + static_cast<uint32_t>(text[at++] - '0');
        if (at == first || value > 0xFFFF || at >= text.size() || text[at] != (i < 3 ? '.' : '\0'))
            return false;
        parts[i] = value;
        ++at;
    }
    out.high = parts[0] << 16 | parts[1];
    out.low = parts[2] << 16 | parts[3];
    return true;
}

// Looks for the marker in the file, in chunks that overlap by the longest
// marker so that one lying across two chunks is found too.
bool scanForVersion(std::FILE *file, char *buffer, std::size_t chunk, FileVersion &out) {
    constexpr std::size_t kLongest = kKeySize + 24;
    const std::string_view key(kVersionMarker, kKeySize);
    std::size_t kept = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer + kept, 1, chunk - kLongest, file);
        const std::size_t size = kept + got;
        const std::string_view window(buffer, size);
        for (std::size_t at = window.find(key); at != std::string_view::npos; at = window.find(key, at + 1))
            if (parseVersion(window.substr(at + kKeySize), out))
                return true;
        if (got == 0)
            return false;
        kept = std::min(size, kLongest);
        std::memmove(buffer, buffer + size - kept, kept);
    }
}

FileVersion readOwnFileVersion() {
    FileVersion version;
    Dl_info info{};
    if (dladdr(static_cast<const void *>(kVersionMarker), &info) == 0 || !info.dli_fname)
        return version;
    constexpr std::size_t kChunk = 1 << 16;
    char *buffer = static_cast<char *>(std::malloc(kChunk));
    std::FILE *file = buffer ? std::fopen(info.dli_fname, "rb") : nullptr;
    if (file) {
        if (!scanForVersion(file, buffer, kChunk, version))
            version = FileVersion{};
        std::fclose(file);
    }
    std::free(buffer);
    return version;
}

#endif

uint32_t carryOut(ZDS4_MaintenanceLink *link, ZDS4_MaintenanceRequest &request) {
    using namespace driver;
    if (request.Operation == kVersion) {
        const FileVersion version = readOwnFileVersion();
        request.Value1 = version.high;
        request.Value2 = version.low;
        return 0;
    }
    if (!link)
        return 5;
    switch (request.Operation) {
    case kPurge:
        return FT_Purge(link->Handle, request.Value1);
    case kRead:
        return FT_Read(link->Handle, link->Buffer, request.Value1, &request.Value2);
    case kSetTimeouts:
        return FT_SetTimeouts(link->Handle, request.Value1, request.Value2);
    case kWrite:
        return FT_Write(link->Handle, link->Buffer, request.Value1, &request.Value2);
    default:
        return 5;
    }
}

} // namespace
} // namespace zds4

extern "C" ZDS4_API uint32_t ZDS4_CALL ZDS4_Maintenance(uint32_t dwAccessCode, ZDS4_MaintenanceLink *pLink,
                                                        void * /*pReserved1*/, void * /*pReserved2*/,
                                                        ZDS4_MaintenanceRequest *pRequest) {
    using namespace zds4;
    clearLastError();
    if (dwAccessCode != accessCode() || !pRequest)
        return finish(5);
    return finish(carryOut(pLink, *pRequest));
}
