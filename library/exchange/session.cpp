#include "exchange/session.h"

#include "link/results.h"

namespace zds4::exchange {

Session::Session(driver::FT_HANDLE handle) : lock_(handle), handle_(handle) {
    driver::FT_Purge(handle, driver::FT_PURGE_RX | driver::FT_PURGE_TX);
}

uint32_t Session::send(const char *frame, uint32_t size, const char *failedText) const {
    uint32_t written = 0;
    const driver::FT_STATUS status = driver::FT_Write(handle_, frame, size, &written);
    if (status != driver::FT_OK)
        return traced(status, failedText);
    if (written != size)
        return traced(result::kInvalidTransfer, "%s(), <ERROR : Send timeout>\n");
    return result::kOk;
}

} // namespace zds4::exchange
