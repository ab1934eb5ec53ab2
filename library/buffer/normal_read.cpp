// Buffered data as measurement texts, checked and handed over unchanged.
#include <algorithm>
#include <cstring>

#include "ZDS4_DLL.h"
#include "buffer/buffer_request.h"
#include "protocol/buffer_tables.h"
#include "link/error_state.h"
#include "link/reply_reader.h"
#include "link/trace.h"

namespace zds4::buffer {
namespace {

constexpr std::size_t kText = kMeasurementTextLength;

// Four values to a line; k counts from 1.
void traceValues(const char *values, uint32_t n) {
    char value[kText + 1];
    value[kText] = '\0';
    for (uint32_t k = 1; k <= n; ++k) {
        std::memcpy(value, values + (k - 1) * kText, kText);
        const uint32_t p = (k - 1) % 4;
        const bool last = k == n;
        const int number = static_cast<int>(k);
        if (p == 0)
            trace(last ? "Get Buffering Data(No.%d) = %s\n" : "Get Buffering Data(No.%d) = %s,", number, value);
        else if (p == 3 || last)
            trace("(No.%d) = %s\n", number, value);
        else
            trace("(No.%d) = %s,", number, value);
    }
}

uint32_t readNormal(const BufferDataRow &row, driver::FT_HANDLE handle, char target, uint32_t top, uint32_t end,
                    char *data, bool bcc) {
    const Session session(handle);
    if (const uint32_t sent = requestRange(row, session, target, top, end, data, bcc, kSendFaiiled))
        return sent;
    const uint32_t n = pointCount(top, end);

    ReplyBuffer reply;
    const uint32_t dataLength = n * kText;
    if (const uint32_t received = readUntilCR(session.handle(), reply, longestReply(dataLength)))
        return traced(received, protocol::TraceReason::ReceiveFailed);
    if (!reply.reserve(std::max(reply.length + 1, frame::replySize(dataLength) + 1)))
        return shortageMemory();
    reply.data[reply.length] = '\0';

    if (frame::classify(reply.data, reply.length) != frame::ReplyClass::Normal)
        return refuseReply(session, reply.data, reply.length);
    if (const uint32_t r = acceptWholeReply(session, reply.data, reply.length, dataLength, bcc))
        return r;
    const char *values = reply.text() + frame::kReplyDataOffset;
    for (uint32_t i = 0; i < n; ++i)
        if (!frame::isFixedPoint(values + i * kText))
            return invalidOperation();

    std::memcpy(data, values, dataLength);
    if (traceEnabled()) {
        ZDS4_TRACE_TAGGED("*** %s() ***\n");
        traceValues(values, n);
        ZDS4_TRACE_TAGGED("%s(), <Normal Complete>\n");
    }
    return result::kOk;
}

} // namespace
} // namespace zds4::buffer

using namespace zds4;
using namespace zds4::buffer;

extern "C" ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferDataNormal(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                                BufferDataRequest *pRequest, bool bBCC) {
    return rangeReadCall("ZDS4_GetBufferDataNormal", kNormalRow, readNormal, hHandle, dwOut, pRequest, bBCC);
}
