// The trace lines a front end explains a failure from, each with a code.
// The library writes the code before the line's text on the channel that
// programs read back (ZDS4_TRACE=fd:N: "[send-failed] ZDS4_HeadSetupMode(),
// <ERROR : Send failed>"), so that a front end reads the code and never the
// wording; the texts themselves stay as every sink receives them. Where a
// reason has one text, it is here, and the library traces it from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zds4::protocol {

enum class TraceReason : uint8_t {
    None,            // a line that explains nothing (most)
    Request,         // the request frame of an exchange, as sent
    Reply,           // the reply frame, as received
    SendFailed,      // the driver refused the write
    SendTimeout,     // the write ended before the whole frame went out
    LineNotQuiet,    // the controller was still sending after an earlier failure
    ReplyTooLong,    // more bytes came than any reply to the request holds
    ReplyIncomplete, // the whole-reply time ran out: nothing, or a cut reply
    ReceiveFailed,   // the driver's read failed
    PortOpened,      // a serial port opened (its path)
    PortDenied,      // not opened: no permission
    PortBusy,        // not opened: held by another handle or process
    PortMissing,     // not opened: no such path
    PortNotSerial,   // not opened: a directory, or no terminal
    PortNoDevice,    // not opened: nothing behind the path
    PortNotOpened,   // not opened for another reason (the system's own words)
    Configuration,   // a ZDS4_SIMULATOR or ZDS4_PORTS entry was not taken
    ReplayRefused,   // a replayed controller met a request its recording does not hold next
};

struct TraceReasonRow {
    TraceReason reason;
    const char *code; // what the machine-read channel carries, in brackets
    const char *text; // the printf format of the line; null where callers pass texts of their own
};

// In the order of the enumeration, one row for each.
inline constexpr TraceReasonRow kTraceReasons[] = {
    {TraceReason::None, "", nullptr},
    {TraceReason::Request, "request", "%s(), <Send Command : %s>\n"},
    {TraceReason::Reply, "reply", "%s(), <Receive Command : %s>\n"},
    {TraceReason::SendFailed, "send-failed", "%s(), <ERROR : Send failed>\n"},
    {TraceReason::SendTimeout, "send-timeout", "%s(), <ERROR : Send timeout>\n"},
    {TraceReason::LineNotQuiet, "line-not-quiet", "%s(), <ERROR : Line not quiet>\n"},
    {TraceReason::ReplyTooLong, "reply-too-long", "%s(), <ERROR : Reply longer than %u bytes>\n"},
    {TraceReason::ReplyIncomplete, "reply-incomplete", "%s(), <ERROR : Reply not complete in time>\n"},
    {TraceReason::ReceiveFailed, "receive-failed", "%s(), <ERROR : Receive failed>\n"},
    {TraceReason::PortOpened, "port-opened", "serial port %s opened\n"},
    {TraceReason::PortDenied, "port-denied", "serial port %s not opened: %s\n"},
    {TraceReason::PortBusy, "port-busy", "serial port %s not opened: %s\n"},
    {TraceReason::PortMissing, "port-missing", "serial port %s not opened: %s\n"},
    {TraceReason::PortNotSerial, "port-not-serial", "serial port %s not opened: %s\n"},
    {TraceReason::PortNoDevice, "port-no-device", "serial port %s not opened: %s\n"},
    {TraceReason::PortNotOpened, "port-not-opened", "serial port %s not opened: %s\n"},
    {TraceReason::Configuration, "configuration", nullptr},
    {TraceReason::ReplayRefused, "replay-refused", nullptr},
};
inline constexpr std::size_t kTraceReasonCount = std::size(kTraceReasons);

constexpr bool rowsInOrder() {
    for (std::size_t i = 0; i < kTraceReasonCount; ++i)
        if (static_cast<std::size_t>(kTraceReasons[i].reason) != i)
            return false;
    return true;
}
static_assert(rowsInOrder(), "one row per reason, in the order of the enumeration");

constexpr const TraceReasonRow &traceReasonRow(TraceReason r) { return kTraceReasons[static_cast<std::size_t>(r)]; }
constexpr const char *traceText(TraceReason r) { return traceReasonRow(r).text; }

// One line of the machine-read channel: its reason (None for a line without a code) and its text.
struct TraceLine {
    TraceReason reason = TraceReason::None;
    std::string_view text;
};

// The lines of the channel's text, in order.
std::vector<TraceLine> traceLines(std::string_view channel);

// The fields of a line traced with format, one per conversion, its final newline aside; empty
// when the line does not have the format's shape. Each field ends at the first following
// occurrence of the format's next literal text (the last at the line's end).
std::vector<std::string_view> traceFields(const char *format, std::string_view line);

} // namespace zds4::protocol
