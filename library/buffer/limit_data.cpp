// Reading and writing a range of one of the four limit-data sets in one exchange.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ZDS4_DLL.h"
#include "buffer/buffer_request.h"
#include "protocol/buffer_tables.h"
#include "link/error_state.h"
#include "link/reply_reader.h"
#include "link/trace.h"

namespace zds4::buffer {
namespace {

constexpr std::size_t kText = kMeasurementTextLength;

struct FreeDeleter {
    void operator()(char *p) const { std::free(p); }
};

// Builds, traces and writes the request; its buffer is released right after the write.
uint32_t sendLimitRequest(const Session &session, const char *mnemonic, char target, uint32_t top, uint32_t end,
                          const char *texts, uint32_t textLength, bool bcc) {
    // The head, the texts, the trailer and a NUL fit in 11 x (n + 2).
    const std::size_t room = (static_cast<std::size_t>(pointCount(top, end)) + 2) * kText;
    std::unique_ptr<char, FreeDeleter> frame(static_cast<char *>(std::malloc(room)));
    if (!frame)
        return shortageMemory();
    writeRangeHead(frame.get(), mnemonic, target, top, end);
    if (textLength != 0)
        std::memcpy(frame.get() + kRangeHeadSize, texts, textLength);
    const uint32_t size = finishRequest(frame.get(), kRangeHeadSize + textLength, bcc);
    ZDS4_TRACE_REASON(protocol::TraceReason::Request, frame.get());
    return session.send(frame.get(), size, kSendFailed);
}

uint32_t transferLimitData(const LimitDataRow &row, driver::FT_HANDLE handle, char target, uint32_t io, uint32_t top,
                           uint32_t end, char *data, bool bcc) {
    const Session session(handle);
    if (io > 1 || !rangeAllowed(top, end, row.lowestPoint, row.highestPoint, data))
        return invalidParameter();
    const bool write = io == 1;
    const uint32_t textLength = pointCount(top, end) * static_cast<uint32_t>(kText);
    if (const uint32_t sent = sendLimitRequest(session, write ? row.writeMnemonic : row.readMnemonic, target, top,
                                               end, data, write ? textLength : 0, bcc))
        return sent;

    ReplyBuffer reply;
    if (const uint32_t received = readUntilCR(session.handle(), reply, longestReply(write ? 0 : textLength)))
        return traced(received, protocol::TraceReason::ReceiveFailed);
    const uint32_t dataLength = write ? 0 : textLength;
    if (!reply.reserve(std::max(reply.length + 1, frame::replySize(dataLength) + 1)))
        return shortageMemory();
    reply.data[reply.length] = '\0';
    ZDS4_TRACE_REASON(protocol::TraceReason::Reply, reply.text());

    if (frame::classify(reply.data, reply.length) != frame::ReplyClass::Normal)
        return refuseReply(session, reply.data, reply.length);
    if (const uint32_t r = acceptWholeReply(session, reply.data, reply.length, dataLength, bcc))
        return r;

    if (write) {
        ZDS4_TRACE_TAGGED("*** %s()*** <Normal Complete>\n");
    } else {
        std::memcpy(data, reply.data + frame::kReplyDataOffset, dataLength);
        reply.data[frame::kReplyDataOffset + dataLength] = '\0'; // the texts alone, for the trace
        ZDS4_TRACE_TAGGED("*** %s() *** <Normal Complete> Get Data=%s\n", reply.text() + frame::kReplyDataOffset);
    }
    return traced(result::kOk, "%s(), <Normal Complete>\n");
}

uint32_t limitDataCall(const char *name, std::size_t row, ZDS4_HANDLE handle, uint32_t io,
                       const LimitDataRequest *request, bool bcc) {
    clearLastError();
    setFunctionTag(name);
    const LimitDataRequest range = request ? *request : LimitDataRequest{};
    return finish(
        transferLimitData(kLimitDataTable[row], handle, '0', io, range.TopPoint, range.EndPoint, range.Data, bcc));
}

} // namespace
} // namespace zds4::buffer

using zds4::buffer::limitDataCall;

extern "C" {

ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit1Data(ZDS4_HANDLE hHandle, uint32_t dwIO, LimitDataRequest *pRequest,
                                                       bool bBCC) {
    return limitDataCall("ZDS4_BufferUpperLimit1Data", 0, hHandle, dwIO, pRequest, bBCC);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferUpperLimit2Data(ZDS4_HANDLE hHandle, uint32_t dwIO, LimitDataRequest *pRequest,
                                                       bool bBCC) {
    return limitDataCall("ZDS4_BufferUpperLimit2Data", 1, hHandle, dwIO, pRequest, bBCC);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit1Data(ZDS4_HANDLE hHandle, uint32_t dwIO, LimitDataRequest *pRequest,
                                                       bool bBCC) {
    return limitDataCall("ZDS4_BufferLowerLimit1Data", 2, hHandle, dwIO, pRequest, bBCC);
}

ZDS4_API uint32_t ZDS4_CALL ZDS4_BufferLowerLimit2Data(ZDS4_HANDLE hHandle, uint32_t dwIO, LimitDataRequest *pRequest,
                                                       bool bBCC) {
    return limitDataCall("ZDS4_BufferLowerLimit2Data", 3, hHandle, dwIO, pRequest, bBCC);
}

} // extern "C"
