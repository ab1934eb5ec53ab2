// Buffered data in the compressed difference form: the first value in full,
// every later one as its change, spread into fixed-width value texts.
#include <cstring>

#include "ZDS4_DLL.h"
#include "buffer/buffer_request.h"
#include "protocol/buffer_tables.h"
#include "buffer/rapid_text.h"
#include "link/error_state.h"
#include "link/reply_reader.h"
#include "link/trace.h"

namespace zds4::buffer {
namespace {

// Reads until a CR has been stored or maximum bytes have arrived, taking what
// has arrived in one driver call; a reply longer than any valid one is cut there.
uint32_t readRapidReply(driver::FT_HANDLE handle, ReplyBuffer &reply, uint32_t maximum) {
    reply.length = 0;
    ReplyTime time(handle, maximum);
    while (reply.length < maximum) {
        uint32_t got = 0;
        const driver::FT_STATUS status =
            time.read(reply.data + reply.length, maximum - reply.length, static_cast<uint8_t>(frame::kCR), &got);
        if (status != driver::FT_OK)
            return traced(status, protocol::TraceReason::ReceiveFailed);
        if (got == 0)
            return traced(result::kInvalidTransfer, protocol::TraceReason::ReceiveFailed, "%s(), <ERROR : Receive timeout>\n");
        reply.length += got;
        if (reply.data[reply.length - 1] == static_cast<uint8_t>(frame::kCR))
            break;
    }
    reply.data[reply.length] = '\0';
    return result::kOk;
}

uint32_t readRapid(const BufferDataRow &row, driver::FT_HANDLE handle, char target, uint32_t top, uint32_t end,
                   uint32_t *dataSize, char *data, int32_t diffSel, bool bcc) {
    const Session session(handle);
    if (const uint32_t sent = requestRange(row, session, target, top, end, data, bcc, kSendFailed))
        return sent;
    const uint32_t n = pointCount(top, end);

    // Every difference at its widest is as long as a measurement text.
    const uint32_t maximum = frame::replySize(n * kMeasurementTextLength);
    ReplyBuffer reply;
    if (!reply.reserve(maximum + 1))
        return shortageMemory();
    if (const uint32_t received = readRapidReply(session.handle(), reply, maximum))
        return received;

    if (frame::classify(reply.data, reply.length) != frame::ReplyClass::Normal)
        return refuseReply(session, reply.data, reply.length);
    // The texts reach the caller only once the whole reply has passed, so that
    // a failed read leaves the caller's buffer as it was: a first pass checks
    // the form, the second writes the texts (the sums of an absolute read
    // formed on the way) straight into the caller's buffer.
    constexpr uint32_t kShortest = frame::replySize(kMeasurementTextLength);
    const char *const received = reply.text() + frame::kReplyDataOffset;
    const std::size_t length = reply.length - frame::kReplyDataOffset;
    if (reply.length < kShortest || !isRapidData(received, length, n))
        return invalidOperation();
    if (const uint32_t r = acceptWholeReply(session, reply.data, reply.length, reply.length - frame::kReplyOverhead, bcc))
        return r;
    writeRapidTexts(received, length, n, data, diffSel == 0);

    *dataSize = reply.length - frame::kReplyOverhead;
    ZDS4_TRACE_TAGGED("%s(), <Normal Complete> Get data Size=%d\n", static_cast<int>(*dataSize));
    return result::kOk;
}

} // namespace
} // namespace zds4::buffer

using namespace zds4;
using namespace zds4::buffer;

extern "C" ZDS4_API uint32_t ZDS4_CALL ZDS4_GetBufferDataRapid(ZDS4_HANDLE hHandle, uint32_t dwOut,
                                                               BufferDataRequest *pRequest,
                                                               const int32_t *pDiffSel, bool bBCC) {
    if (!enterOutputCall("ZDS4_GetBufferDataRapid", dwOut))
        return finish(result::kInvalidParameter);
    BufferDataRequest request = pRequest ? *pRequest : BufferDataRequest{};
    if (!pDiffSel)
        request.Data = nullptr; // refused like a missing buffer
    const int32_t diffSel = pDiffSel ? *pDiffSel : 0;
    return finish(readRapid(kBufferDataTable[kRapidRow], hHandle, outputTarget(dwOut), request.TopPoint,
                            request.EndPoint, pRequest ? &pRequest->DataSize : nullptr, request.Data, diffSel,
                            bBCC));
}
