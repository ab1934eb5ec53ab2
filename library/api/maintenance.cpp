// Raw access to an open link below the command protocol, guarded by the
// access code, and the report of the library's own file version.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ZDS4_DLL.h"
#include "api/file_version.h"
#include "build_config.h"
#include "link/driver.h"
#include "link/error_state.h"
#include "link/results.h"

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

uint32_t carryOut(ZDS4_MaintenanceLink *link, ZDS4_MaintenanceRequest &request) {
    using namespace driver;
    if (request.Operation == kVersion) {
        const FileVersion version = readOwnFileVersion();
        request.Value1 = version.high;
        request.Value2 = version.low;
        return result::kOk;
    }
    if (!link)
        return result::kInvalidParameter;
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
        return result::kInvalidParameter;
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
        return finish(result::kInvalidParameter);
    return finish(carryOut(pLink, *pRequest));
}
