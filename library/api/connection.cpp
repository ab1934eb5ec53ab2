// Finding, opening, preparing and closing controllers.
#include <cstdint>

#include "ZDS4_DLL.h"
#include "link/driver.h"
#include "link/error_state.h"
#include "link/results.h"
#include "link/trace.h"

using namespace zds4;
using namespace zds4::driver;

namespace {

// Port set-up after an open; the device stays open when it fails.
uint32_t ZDS4_OpenXXX(FT_HANDLE handle) {
    FT_STATUS status = FT_SetTimeouts(handle, 10000, 10000);
    if (status != FT_OK) {
        trace("ZDS4_OpenXXX(), <ERROR : FT_SetTimeouts failed>\n");
        return status;
    }
    status = FT_SetBaudRate(handle, 921600);
    if (status != FT_OK) {
        trace("ZDS4_OpenXXX(), <ERROR : FT_SetBaudRate failed>\n");
        return status;
    }
    status = FT_SetDataCharacteristics(handle, 8, 0, 0);
    if (status != FT_OK) {
        trace("ZDS4_OpenXXX(), <ERROR : FT_SetDataCharacteristics failed>\n");
        return status;
    }
    FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX);
    return result::kOk;
}

} // namespace

extern "C" {

ZDS4_API uint32_t ZDS4_CALL ZDS4_GetCount(uint32_t *lpCount) {
    clearLastError();
    const FT_STATUS status = FT_ListDevices(lpCount, nullptr, FT_LIST_NUMBER_ONLY);
    if (status != FT_OK) {
        trace("ZDS4_GetCount(), <ERROR : FT_ListDevices failed>\n");
        if (lpCount)
            *lpCount = 0;
        return finish(status);
    }
    trace("ZDS4_GetCount(), <Normal Complete> Connect Count(*lpCount)=%d\n", static_cast<int>(*lpCount));
    return finish(result::kOk);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_GetSerialNumber(uint32_t dwIndex, char *szSerialNumberBuffer) {
    clearLastError();
    const FT_STATUS status = FT_ListDevices(reinterpret_cast<void *>(static_cast<uintptr_t>(dwIndex)),
                                            szSerialNumberBuffer, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER);
    if (status == FT_OK)
        trace("ZDS4_GetSerialNumber(), <Normal Complete> Serial Number(szSerialNumberBuffer) = %s\n",
              szSerialNumberBuffer);
    else
        trace("ZDS4_GetSerialNumber(), <ERROR : FT_ListDevices failed>\n");
    return finish(status);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_Open(ZDS4_HANDLE *phHandle, const char *szSerialNumber) {
    clearLastError();
    const FT_STATUS status = FT_OpenEx(const_cast<char *>(szSerialNumber), FT_OPEN_BY_SERIAL_NUMBER, phHandle);
    if (status != FT_OK) {
        trace("ZDS4_Open(), <ERROR : FT_OpenEx failed>\n");
        return finish(status);
    }
    const uint32_t setup = ZDS4_OpenXXX(*phHandle);
    if (setup != 0)
        return finish(setup);
    trace("ZDS4_Open(), <Normal Complete> Serial Number(szSerialNumber)=%s\n", szSerialNumber);
    return finish(result::kOk);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_OpenByIndex(uint32_t dwIndex, ZDS4_HANDLE *phHandle) {
    clearLastError();
    // An index beyond int's range cannot name a device; it must not wrap to one that does.
    const FT_STATUS status =
        dwIndex > INT32_MAX ? FT_DEVICE_NOT_FOUND : FT_Open(static_cast<int>(dwIndex), phHandle);
    if (status != FT_OK) {
        trace("ZDS4_OpenByIndex(), <ERROR : FT_Open failed>\n");
        return finish(status);
    }
    const uint32_t setup = ZDS4_OpenXXX(*phHandle);
    if (setup != 0)
        return finish(setup);
    trace("ZDS4_OpenByIndex(), <Normal Complete> Device Number(dwIndex)=%d\n", static_cast<int>(dwIndex));
    return finish(result::kOk);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_Init(ZDS4_HANDLE hHandle) {
    clearLastError();
    FT_Purge(hHandle, FT_PURGE_RX | FT_PURGE_TX);
    return finish(result::kOk);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_Close(ZDS4_HANDLE hHandle) {
    clearLastError();
    // A read another thread is blocked in on this handle ends now, with an
    // I/O error, instead of holding the purge up for its whole time-out.
    cancelReads(hHandle);
    FT_Purge(hHandle, FT_PURGE_RX | FT_PURGE_TX);
    const FT_STATUS status = FT_Close(hHandle);
    if (status == FT_OK)
        trace("ZDS4_Close(), <Normal Complete>\n");
    else
        trace("ZDS4_Close(), <ERROR : FT_Close failed>\n");
    return finish(status);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_GetStatus(ZDS4_HANDLE hHandle, uint32_t *pdwStatus) {
    clearLastError();
    uint32_t rxBytes = 0, txBytes = 0, eventStatus = 0;
    const FT_STATUS status = FT_GetStatus(hHandle, &rxBytes, &txBytes, &eventStatus);
    if (status != FT_OK) {
        trace("ZDS4_GetStatus(), <ERROR>\n");
        return finish(status);
    }
    if (pdwStatus)
        *pdwStatus = eventStatus;
    return finish(result::kOk);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_GetLastError(int32_t *plControllerError) {
    if (plControllerError)
        *plControllerError = controllerError();
    return lastResult();
}

} // extern "C"
