// ZDS4_ExecMemCopy: source, destination and copy command as three writes,
// ending at the first that fails.
#include <cstddef>
#include <cstdint>

#include "ZDS4_DLL.h"
#include "exchange/engines.h"
#include "protocol/setting_tables.h"
#include "link/error_state.h"
#include "link/results.h"
#include "link/trace.h"

namespace {

struct CopyStep {
    const char *tag;
    int32_t row;
    const char *failed;
};

using zds4::exchange::kIntegerSettings;
using zds4::exchange::rowNamed;

constexpr CopyStep kSteps[3] = {
    {"SysMemCopyFrom", rowNamed(kIntegerSettings, "WSF"), "ZDS4_ExecMemCopy(), <ERROR : SysMemCopyFrom failed>\n"},
    {"SysMemCopyTo", rowNamed(kIntegerSettings, "WDF"), "ZDS4_ExecMemCopy(), <ERROR : SysMemCopyTo failed>\n"},
    {"SysMemCopy", rowNamed(kIntegerSettings, "WCF"), "ZDS4_ExecMemCopy(), <ERROR : SysMemCopy failed>\n"},
};
static_assert(kSteps[0].row >= 0 && kSteps[1].row >= 0 && kSteps[2].row >= 0, "a copy step names no row");

} // namespace

extern "C" ZDS4_API uint32_t ZDS4_CALL ZDS4_ExecMemCopy(ZDS4_HANDLE hHandle, const uint8_t *pRequest, bool bBCC) {
    zds4::clearLastError();
    if (pRequest == nullptr) {
        zds4::trace("ZDS4_ExecMemCopy(), <ERROR : Invalid Parameter>\n");
        return zds4::finish(zds4::result::kInvalidParameter);
    }
    uint32_t result = zds4::result::kOk;
    for (size_t i = 0; i < 3; ++i) {
        zds4::setFunctionTag(kSteps[i].tag);
        uint32_t value = pRequest[i];
        result = zds4::exchange::integerExchange(kSteps[i].row, hHandle, '0', 1, &value, bBCC);
        if (result != zds4::result::kOk) {
            zds4::trace("%s", kSteps[i].failed);
            return zds4::finish(result);
        }
    }
    zds4::trace("ZDS4_ExecMemCopy(), <Normal Complete>\n");
    return zds4::finish(result);
}
