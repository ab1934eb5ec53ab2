#include "buffer/buffer_request.h"

#include <cstring>

#include "link/error_state.h"
#include "link/trace.h"

namespace zds4::buffer {
namespace {

void writePointNumber(char *out, uint32_t value) {
    for (std::size_t i = kPointDigits; i-- > 0;) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

bool rangeAllowed(uint32_t top, uint32_t end, uint32_t lowest, uint32_t highest, const void *data) {
    return data != nullptr && top >= lowest && top <= highest && end >= lowest && end <= highest && top <= end;
}

void writeRangeHead(char *out, const char *mnemonic, char target, uint32_t top, uint32_t end) {
    std::memcpy(out, "%EE#", frame::kHeaderSize);
    std::memcpy(out + frame::kMnemonicOffset, mnemonic, frame::kMnemonicLength);
    out[frame::kTargetOffset] = target;
    writePointNumber(out + frame::kRequestDataOffset, top);
    writePointNumber(out + frame::kRequestDataOffset + kPointDigits, end);
}

uint32_t finishRequest(char *frame, std::size_t size, bool bcc) {
    const std::size_t total = frame::writeTrailer(frame, size, bcc);
    frame[total] = '\0';
    return static_cast<uint32_t>(total);
}

namespace {

// The 21-character request of the buffered-data reads.
struct RangeRequest {
    char bytes[kRangeHeadSize + frame::kTrailerSize + 1];
    uint32_t size;
};

RangeRequest composeRangeRequest(const char *mnemonic, char target, uint32_t top, uint32_t end, bool bcc) {
    RangeRequest request;
    writeRangeHead(request.bytes, mnemonic, target, top, end);
    request.size = finishRequest(request.bytes, kRangeHeadSize, bcc);
    return request;
}

} // namespace

uint32_t requestRange(const BufferDataRow &row, const Session &session, char target, uint32_t top, uint32_t end,
                      const void *data, bool bcc, const char *failedText) {
    if (!rangeAllowed(top, end, row.lowestPoint, row.highestPoint, data))
        return invalidParameter();
    const RangeRequest request = composeRangeRequest(row.mnemonic, target, top, end, bcc);
    return session.send(request.bytes, request.size, failedText);
}

uint32_t refuseReply(const Session &session, const uint8_t *reply, std::size_t size) {
    if (frame::classify(reply, size) == frame::ReplyClass::Error) {
        session.replyTaken();
        setControllerError(frame::parseErrorCode(reply, size));
        return traced(result::kControllerError, "%s(), <ERROR : Controler Error>\n");
    }
    return invalidOperation();
}

uint32_t acceptWholeReply(const Session &session, const uint8_t *reply, std::size_t size, uint32_t dataLength,
                          bool bcc) {
    if (!frame::isCompleteReply(reply, size, dataLength, bcc))
        return invalidOperation();
    session.replyTaken();
    return result::kOk;
}

uint32_t rangeReadCall(const char *name, std::size_t row, RangeRead read, ZDS4_HANDLE handle, uint32_t outputIndex,
                       const BufferDataRequest *request, bool bcc) {
    if (!enterOutputCall(name, outputIndex))
        return finish(result::kInvalidParameter);
    const BufferDataRequest range = request ? *request : BufferDataRequest{};
    return finish(read(kBufferDataTable[row], handle, outputTarget(outputIndex), range.TopPoint, range.EndPoint,
                       range.Data, bcc));
}

bool enterOutputCall(const char *name, uint32_t outputIndex) {
    clearLastError();
    if (outputIndex > 1) {
        trace("%s), <ERROR : Invalid Parameter>\n", name);
        return false;
    }
    setFunctionTag(name);
    return true;
}

} // namespace zds4::buffer
