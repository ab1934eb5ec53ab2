// What the buffered-data reads and the limit-data transfer share: the range
// check, the request head with its two point numbers, sending a request and
// taking an error reply apart.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZDS4_DLL.h"
#include "exchange/session.h"
#include "link/results.h"
#include "protocol/buffer_tables.h"
#include "protocol/frame_codec.h"

namespace zds4::buffer {

// Lowest and highest point a request may name, TopPoint <= EndPoint, and a
// buffer to move the data through.
bool rangeAllowed(uint32_t top, uint32_t end, uint32_t lowest, uint32_t highest, const void *data);

// Number of points of an allowed range.
inline uint32_t pointCount(uint32_t top, uint32_t end) { return end - top + 1; }

// "%EE#" + mnemonic + target + TopPoint and EndPoint as five digits each: the
// 18 characters every request of this family starts with.
inline constexpr std::size_t kPointDigits = 5;
inline constexpr std::size_t kRangeHeadSize = frame::kRequestDataOffset + 2 * kPointDigits;
void writeRangeHead(char *out, const char *mnemonic, char target, uint32_t top, uint32_t end);

// Appends the trailer of the size bytes before it, and a NUL that is not sent.
// Returns the frame size, CR included.
uint32_t finishRequest(char *frame, std::size_t size, bool bcc);

// Trace texts of a driver failure on the write; the reads do not all spell it alike.
inline constexpr const char *kSendFailed = protocol::traceText(protocol::TraceReason::SendFailed);
inline constexpr const char *kSendFaiiled = "%s(), <ERROR : Send faiiled>\n";

using exchange::Session;

// The first steps of every buffered-data read once its session has purged the
// queues: check the range against the row (refused with 5, nothing sent) and
// send the 21-character request. 0 once the request is out.
uint32_t requestRange(const BufferDataRow &row, const Session &session, char target, uint32_t top, uint32_t end,
                      const void *data, bool bcc, const char *failedText);

// Result of a reply that is not a normal one: 4 with the controller error code
// recorded for an error reply (which the readers take up to its CR), 6 for
// anything else; traced.
uint32_t refuseReply(const Session &session, const uint8_t *reply, std::size_t size);

// Checks that a normal reply of dataLength data characters came whole (see
// frame::isCompleteReply) and tells the session so. 0, or 6 traced.
uint32_t acceptWholeReply(const Session &session, const uint8_t *reply, std::size_t size, uint32_t dataLength,
                          bool bcc);

// Start of an exported buffered-data read: clears the last-error pair, refuses
// an output index above 1 (traced as "<name>), <ERROR : Invalid Parameter>")
// and names the call in the function-name tag. False when refused.
bool enterOutputCall(const char *name, uint32_t outputIndex);

// Target character of an output: '3' OUT1, '4' OUT2.
inline char outputTarget(uint32_t outputIndex) { return static_cast<char>('3' + outputIndex); }

// A buffered-data read of the points top to end of one output into data.
using RangeRead = uint32_t (*)(const BufferDataRow &row, driver::FT_HANDLE handle, char target, uint32_t top,
                               uint32_t end, char *data, bool bcc);

// The whole course of an exported read that takes only a range: entered as
// enterOutputCall says, a missing request taken as an empty range, the
// result recorded as the last result code.
uint32_t rangeReadCall(const char *name, std::size_t row, RangeRead read, ZDS4_HANDLE handle, uint32_t outputIndex,
                       const BufferDataRequest *request, bool bcc);

} // namespace zds4::buffer
