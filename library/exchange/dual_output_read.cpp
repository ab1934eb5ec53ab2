#include <cstring>

#include "exchange/engines.h"
#include "exchange/exchange_procedure.h"
#include "exchange/session.h"
#include "link/results.h"
#include "link/trace.h"
#include "protocol/frame_codec.h"
#include "protocol/setting_tables.h"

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
    const Session session(handle);
    const DualOutputSetting &setting = kDualOutputSettings[static_cast<size_t>(row)];
    if (setting.read == nullptr || record == nullptr)
        return invalidParameter();
    ReplyBuffer reply;
    if (const uint32_t r = transact(session, setting.read, target, {}, bcc, setting.dataLength, Dialect::DualOutput,
                                    reply);
        r != 0)
        return r;
    // The record keeps what was copied even when a check below fails.
    std::memcpy(record, reply.data + frame::kReplyDataOffset, setting.dataLength);
    if (!checkRecord(row, record))
        return invalidOperation();
    return traced(result::kOk, "%s(), <Normal Complete>\n");
}

} // namespace zds4::exchange
