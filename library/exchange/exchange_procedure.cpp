#include "exchange/exchange_procedure.h"

#include "link/error_state.h"
#include "protocol/frame_codec.h"
#include "link/trace.h"

namespace zds4::exchange {

uint32_t transact(driver::FT_HANDLE handle, const char *mnemonic, char target, std::string_view data, bool bcc,
                  uint32_t replyDataLength, Dialect dialect, ReplyBuffer &reply) {
    const bool traceFrames = dialect != Dialect::DualOutput;
    frame::Request request;
    frame::compose(request, mnemonic, target, data, bcc);
    if (traceFrames)
        ZDS4_TRACE_TAGGED("%s(), <Send Command : %s>\n", request.bytes);

    uint32_t written = 0;
    const driver::FT_STATUS status = driver::FT_Write(handle, request.bytes, request.size, &written);
    if (status != driver::FT_OK) {
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Send failed>\n");
        return status;
    }
    if (written < request.size) {
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Send timeout>\n");
        return 6;
    }

    if (const uint32_t r = readUntilCR(handle, reply); r != 0) {
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Receive failed>\n");
        return r;
    }
    if (finishForText(reply) != 0) {
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Shortage Memory>\n");
        return 9;
    }
    if (traceFrames)
        ZDS4_TRACE_TAGGED("%s(), <Receive Command : %s>\n", reply.text());

    switch (frame::classify(reply.data, reply.length)) {
    case frame::ReplyClass::Error:
        // Neither the length nor the BCC of an error reply is examined.
        setControllerError(frame::parseErrorCode(reply.data, reply.length));
        if (dialect == Dialect::IntegerLong)
            ZDS4_TRACE_TAGGED("%s(), <ERROR : Contoroler Error>\n");
        else
            ZDS4_TRACE_TAGGED("%s(), <ERROR : Controler Error>\n");
        return 4;
    case frame::ReplyClass::Invalid:
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Invalid Operation>\n");
        return 6;
    case frame::ReplyClass::Normal:
        break;
    }
    if (reply.length != replyDataLength + 10 || !frame::verifyBcc(reply.data, replyDataLength, bcc)) {
        ZDS4_TRACE_TAGGED("%s(), <ERROR : Invalid Operation>\n");
        return 6;
    }
    return 0;
}

} // namespace zds4::exchange
