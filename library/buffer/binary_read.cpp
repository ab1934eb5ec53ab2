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
    if (const uint32_t sent = requestRange(row, handle, target, top, end, data, bcc, kSendFaiiled))
        return sent;

    const uint32_t dataLength = pointCount(top, end) * kBinaryValueLength;
    ReplyBuffer reply;
    const uint32_t expected = dataLength + 10;
    if (!reply.reserve(expected))
        return shortageMemory();
    if (const uint32_t received = readCounted(handle, reply.data, expected, &reply.length)) {
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Receive faiiled>\n");
        return received;
    }
    if (frame::classify(reply.data, reply.length) != frame::ReplyClass::Normal)
        return refuseReply(reply.data, reply.length);
    if (reply.length != expected || !frame::verifyBcc(reply.data, dataLength, bcc))
        return invalidOperation();

    std::memcpy(data, reply.data + 7, dataLength);
    ZDS4_TRACE_TAGGED("%s(), <Normal Complete>\n");
    return 0;
}

} // namespace
} // namespace zds4::buffer

using namespace zds4;
using namespace zds4::buffer;

extern "C" ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferBinaryData(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                                BufferDataRequest *pRequest, bool bBCC) {
    if (!enterOutputCall("ZDS4_GetBufferBinaryData", dwOut))
        return finish(5);
    const BufferDataRequest request = pRequest ? *pRequest : BufferDataRequest{};
    return finish(readBinary(kBufferDataTable[kBinaryRow], hHandle, outputTarget(dwOut), request.TopPoint,
                             request.EndPoint, request.Data, bBCC));
}
