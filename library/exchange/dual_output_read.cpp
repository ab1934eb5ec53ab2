#include <cstring>

#include "exchange/engines.h"
#include "exchange/exchange_procedure.h"
#include "protocol/setting_tables.h"
#include "protocol/frame_codec.h"
#include "link/trace.h"

namespace zds4::exchange {
namespace {

constexpr size_t kMeasureText = 11;
constexpr size_t kBlock = 17; // measurement text, five state characters, alarm character

bool isState(char c) { return c == '0' || c == '1'; }

// One output's block of a measurement-and-states record. The alarm character
// is delivered as "0" or "1" whatever else the controller sent there.
bool checkBlock(char *block) {
    if (!frame::isFixedPoint(block))
        return false;
    for (size_t i = kMeasureText; i < kMeasureText + 5; ++i)
        if (!isState(block[i]))
            return false;
    if (block[16] != '0')
        block[16] = '1';
    return true;
}

bool checkRecord(int32_t row, char *record) {
    if (row == 0)
        return frame::isFixedPoint(record) && frame::isFixedPoint(record + kMeasureText);
    return checkBlock(record) && checkBlock(record + kBlock);
}

} // namespace

uint32_t dualOutputRead(int32_t row, driver::FT_HANDLE handle, char target, char *record, bool bcc) {
    driver::FT_Purge(handle, driver::FT_PURGE_RX | driver::FT_PURGE_TX);
    const DualOutputSetting &setting = kDualOutputSettings[static_cast<size_t>(row)];
    if (setting.read == nullptr || record == nullptr) {
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Invalid Parameter>\n");
        return 5;
    }
    ReplyBuffer reply;
    if (const uint32_t r = transact(handle, setting.read, target, {}, bcc, setting.dataLength, Dialect::DualOutput,
                                    reply);
        r != 0)
        return r;
    // The record keeps what was copied even when a check below fails.
    std::memcpy(record, reply.data + 7, setting.dataLength);
    if (!checkRecord(row, record)) {
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Invalid Operation>\n");
        return 6;
    }
    ZDS4_TRACE_TAGGED("%s(), <Normal Complete>\n");
    return 0;
}

} // namespace zds4::exchange
