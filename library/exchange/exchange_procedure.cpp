#include "exchange/exchange_procedure.h"

#include "link/error_state.h"
#include "link/results.h"
#include "link/trace.h"
#include "protocol/frame_codec.h"

namespace zds4::exchange {

uint32_t transact(const Session &session, const char *mnemonic, char target, std::string_view data, bool bcc,
                  uint32_t replyDataLength, Dialect dialect, ReplyBuffer &reply) {
    const bool traceFrames = dialect != Dialect::DualOutput;
    frame::Request request;
    frame::compose(request, mnemonic, target, data, bcc);
    if (traceFrames)
        ZDS4_TRACE_REASON(protocol::TraceReason::Request, request.bytes);

    if (const uint32_t r = session.send(request.bytes, request.size, "%s(), <ERROR : Send failed>\n"))
        return r;
    if (const uint32_t r = readUntilCR(session.handle(), reply, longestReply(replyDataLength)))
        return traced(r, protocol::TraceReason::ReceiveFailed);
    if (finishForText(reply) != result::kOk)
        return shortageMemory();
    if (traceFrames)
        ZDS4_TRACE_REASON(protocol::TraceReason::Reply, reply.text());

    switch (frame::classify(reply.data, reply.length)) {
    case frame::ReplyClass::Error:
        // Neither the length nor the BCC of an error reply is examined.
        session.replyTaken();
        setControllerError(frame::parseErrorCode(reply.data, reply.length));
        return traced(result::kControllerError, dialect == Dialect::IntegerLong
                                                    ? "%s(), <ERROR : Contoroler Error>\n"
                                                    : "%s(), <ERROR : Controler Error>\n");
    case frame::ReplyClass::Invalid: return invalidOperation();
    case frame::ReplyClass::Normal: break;
    }
    if (!frame::isCompleteReply(reply.data, reply.length, replyDataLength, bcc))
        return invalidOperation();
    session.replyTaken();
    return result::kOk;
}

} // namespace zds4::exchange
