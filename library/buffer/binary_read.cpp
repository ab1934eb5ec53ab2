// Buffered data as four raw bytes per point, read by count because a value
// may hold the CR byte.
#include <cstring>

#include "ZDS4_DLL.h"
#include "buffer/buffer_request.h"
#include "protocol/buffer_tables.h"
#include "link/error_state.h"
#include "link/reply_reader.h"
#include "link/trace.h"

namespace zds4::buffer {
namespace {

uint32_t readBinary(const BufferDataRow &row, driver::FT_HANDLE handle, char target, uint32_t top, uint32_t end,
                    char *data, bool bcc) {
    const Session session(handle);
    if (const uint32_t sent = requestRange(row, session, target, top, end, data, bcc, kSendFaiiled))
        return sent;

    const uint32_t dataLength = pointCount(top, end) * kBinaryValueLength;
    ReplyBuffer reply;
    const uint32_t expected = frame::replySize(dataLength);
    if (!reply.reserve(expected))
        return shortageMemory();
    if (const uint32_t received = readCounted(session.handle(), reply.data, expected, &reply.length))
        return traced(received, protocol::TraceReason::ReceiveFailed, "%s(), <ERROR : Receive faiiled>\n");
    if (frame::classify(reply.data, reply.length) != frame::ReplyClass::Normal)
        return refuseReply(session, reply.data, reply.length);
    if (const uint32_t r = acceptWholeReply(session, reply.data, reply.length, dataLength, bcc))
        return r;

    std::memcpy(data, reply.data + frame::kReplyDataOffset, dataLength);
    return traced(result::kOk, "%s(), <Normal Complete>\n");
}

} // namespace
} // namespace zds4::buffer

using namespace zds4;
using namespace zds4::buffer;

extern "C" ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferBinaryData(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                                BufferDataRequest *pRequest, bool bBCC) {
    return rangeReadCall("ZDS4_GetBufferBinaryData", kBinaryRow, readBinary, hHandle, dwOut, pRequest, bBCC);
}
