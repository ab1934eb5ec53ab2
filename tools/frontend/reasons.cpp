#include "reasons.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "ZDS4_DLL.h"
#include "escaped_text.h"
#include "protocol/frame_codec.h"
#include "protocol/trace_reasons.h"
#include "system.h"

namespace zds4::cli {
namespace {

using protocol::TraceReason;

constexpr size_t kLongestText = 256 * 1024;

// What the tool says for each reason the library traces: {port} the link, {within} its time-out,
// {path} the port a line names, {why} the system's words. Null where a line carries data, not a
// failure; a reason without its row here stops the build.
struct Explanation {
    TraceReason reason;
    const char *text;
};
constexpr Explanation kExplanations[] = {
    {TraceReason::None, nullptr},
    {TraceReason::Request, nullptr},
    {TraceReason::Reply, nullptr}, // the reply's own bytes say why it was refused
    {TraceReason::SendFailed, "the request could not be sent to {port} within {within}"},
    {TraceReason::SendTimeout, "the request could not be sent to {port} within {within}"},
    {TraceReason::LineNotQuiet, "{port} was still sending after an earlier exchange failed, so the request was not "
                                "sent: try again once the controller has finished (an abandoned upload?)"},
    {TraceReason::ReplyTooLong,
     "the reply from {port} was longer than any reply to this request: is another device on the line?"},
    {TraceReason::ReplyIncomplete,
     "no complete reply within {within} from {port}: is the controller connected and powered, and the cable sound?"},
    {TraceReason::ReceiveFailed, "no reply within {within} from {port}: is the controller connected and powered?"},
    {TraceReason::PortOpened, nullptr},
    {TraceReason::PortDenied,
     "permission denied on {path}: add the user to the dialout group (sudo usermod -aG dialout $USER), then log in "
     "again"},
    {TraceReason::PortBusy, "port busy: {path} is held by another program; close it, or find it with: fuser {path}"},
    {TraceReason::PortMissing, "{path} does not exist: is the adapter plugged in?"},
    {TraceReason::PortNotSerial, "{path} is a directory, not a serial port"},
    {TraceReason::PortNoDevice, "no device behind {path}: is the adapter plugged in?"},
    {TraceReason::PortNotOpened, "cannot open {path}: {why}"},
    {TraceReason::Configuration, nullptr}, // shown as the library wrote it
    {TraceReason::ReplayRefused, nullptr}, // replayRefusal() quotes the line
};

constexpr bool explainsEveryReason() {
    if (std::size(kExplanations) != protocol::kTraceReasonCount)
        return false;
    for (std::size_t i = 0; i < std::size(kExplanations); ++i)
        if (static_cast<std::size_t>(kExplanations[i].reason) != i)
            return false;
    return true;
}
static_assert(explainsEveryReason(), "one explanation per reason the library traces, in its order");

// The failures an exchange can end with, the most telling first.
constexpr TraceReason kExchangeFailures[] = {TraceReason::SendFailed, TraceReason::SendTimeout,
                                             TraceReason::LineNotQuiet, TraceReason::ReplyTooLong,
                                             TraceReason::ReplyIncomplete, TraceReason::ReceiveFailed};

std::string filled(std::string text, const std::vector<std::pair<std::string_view, std::string>> &values) {
    for (const auto &[key, value] : values)
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

// One "%s" field of a line in its reason's text (the tag is field 0 of the tagged ones), or "".
std::string_view field(const protocol::TraceLine &line, size_t n) {
    const std::vector<std::string_view> fields = protocol::traceFields(protocol::traceText(line.reason), line.text);
    return n < fields.size() ? fields[n] : std::string_view{};
}

std::string_view withoutCR(std::string_view frame) {
    if (!frame.empty() && frame.back() == frame::kCR)
        frame.remove_suffix(1);
    return frame;
}

// Why a normal reply was refused, as far as its bytes show.
std::string refusedReply(std::string_view reply, std::string_view request, const std::string &port) {
    std::string shown = "\"";
    shown.append(printable(reply)).append("\"");
    const auto *bytes = reinterpret_cast<const uint8_t *>(reply.data());
    if (frame::classify(bytes, reply.size()) == frame::ReplyClass::Invalid)
        return "the reply from " + port + " is no reply frame (" + shown + "): is another device on the line?";
    // The request carried a BCC field when it did not end in "**".
    const bool bcc = request.size() >= 2 && request.substr(request.size() - 2) != "**";
    if (bcc && reply.size() >= frame::kReplyOverhead - 1) {
        char expected[2];
        frame::bccOf(bytes, reply.size() - 2, expected);
        if (reply.substr(reply.size() - 2) != std::string_view(expected, 2))
            return "the reply from " + port + " failed its check (BCC): noise on the line? check the cable";
    }
    return "the reply from " + port + " has the wrong length, or a value that is malformed or outside its limits (" +
           shown + ")";
}

// The last line the serial transport traced about a port, opened or not.
const protocol::TraceLine *lastPortLine(const std::vector<protocol::TraceLine> &lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->reason >= TraceReason::PortOpened && line->reason <= TraceReason::PortNotOpened)
            return &*line;
    return nullptr;
}

LinkFacts g_link;
bool g_linkSet = false;

} // namespace

TraceChannel &TraceChannel::instance() {
    static TraceChannel channel;
    return channel;
}

bool TraceChannel::start() {
    if (started_)
        return active();
    started_ = true;
    if (const char *asked = std::getenv("ZDS4_TRACE"); asked && *asked)
        return false; // the user's own choice
    const int fd = sys::openTraceFile();
    if (fd < 0)
        return false;
    fd_ = fd;
    // The library reads the variable at its first trace: a call on no handle traces at once. The
    // variable is then taken away again, so that no other program started from this process
    // writes into whatever file its own descriptor N is.
    sys::setVariable("ZDS4_TRACE", ("fd:" + std::to_string(fd_)).c_str());
    uint32_t ignored = 0;
    ZDS4_GetStatus(nullptr, &ignored);
    sys::setVariable("ZDS4_TRACE", nullptr);
    return true;
}

std::string TraceChannel::text() const { return fd_ < 0 ? std::string() : sys::tailOf(fd_, kLongestText); }

void TraceChannel::restart() {
    if (fd_ < 0)
        return;
    collectWarnings(text());
    sys::emptyFile(fd_); // when it cannot, the file grows; nothing is lost
}

void TraceChannel::beginCommand() {
    if (fd_ >= 0 && !sys::emptyFile(fd_))
        return;
    warnings_.clear();
    shown_.clear();
}

void TraceChannel::collectWarnings(std::string_view text) {
    for (std::string &w : configurationWarnings(text))
        if (std::find(shown_.begin(), shown_.end(), w) == shown_.end()) {
            shown_.push_back(w);
            warnings_.push_back(std::move(w));
        }
}

std::vector<std::string> TraceChannel::takeWarnings() {
    collectWarnings(text());
    std::vector<std::string> taken;
    taken.swap(warnings_);
    return taken;
}

std::vector<std::string> configurationWarnings(std::string_view trace) {
    std::vector<std::string> warnings;
    for (const protocol::TraceLine &line : protocol::traceLines(trace))
        if (line.reason == TraceReason::Configuration)
            warnings.push_back(printable(line.text));
    return warnings;
}

std::string openFailureReason(std::string_view trace) {
    const std::vector<protocol::TraceLine> lines = protocol::traceLines(trace);
    const protocol::TraceLine *line = lastPortLine(lines);
    if (!line || line->reason == TraceReason::PortOpened)
        return {};
    return filled(kExplanations[static_cast<size_t>(line->reason)].text,
                  {{"{path}", printable(field(*line, 0))}, {"{why}", printable(field(*line, 1))}});
}

std::string exchangeFailureReason(std::string_view trace, const LinkFacts &link) {
    std::vector<protocol::TraceLine> lines = protocol::traceLines(trace);
    // The failed call's own lines: those from its request on, where it traced one.
    std::string_view request;
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].reason == TraceReason::Request) {
            request = withoutCR(field(lines[i], 1));
            lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    auto traced = [&](TraceReason r) {
        return std::any_of(lines.begin(), lines.end(), [r](const protocol::TraceLine &l) { return l.reason == r; });
    };
    for (const TraceReason r : kExchangeFailures)
        if (traced(r))
            return filled(kExplanations[static_cast<size_t>(r)].text,
                          {{"{port}", link.port}, {"{within}", std::to_string(link.timeoutMs) + " ms"}});
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->reason == TraceReason::Reply) {
            const std::string_view reply = withoutCR(field(*line, 1));
            return reply.empty() ? std::string() : refusedReply(reply, request, link.port);
        }
    return {};
}

std::string replayRefusal(std::string_view trace) {
    // "ZDS4_REPLAY: SERIAL: line N: the request differs at byte M: ...", as the replayed device traced it.
    const std::vector<protocol::TraceLine> lines = protocol::traceLines(trace);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->reason == TraceReason::ReplayRefused) {
            std::string_view text = line->text;
            constexpr std::string_view kHead = "ZDS4_REPLAY: ";
            if (text.substr(0, kHead.size()) == kHead)
                text.remove_prefix(kHead.size());
            const size_t serialEnd = text.find(": ");
            if (serialEnd == std::string_view::npos)
                return {};
            text.remove_prefix(serialEnd + 2);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.remove_suffix(1);
            return "the replayed recording holds another request here: " + std::string(text); // escaped by the library
        }
    return {};
}

std::string openedPort(std::string_view trace) {
    const std::vector<protocol::TraceLine> lines = protocol::traceLines(trace);
    const protocol::TraceLine *line = lastPortLine(lines);
    return line && line->reason == TraceReason::PortOpened ? printable(field(*line, 0)) : std::string();
}

void setLinkInUse(const LinkFacts &link) {
    g_link = link;
    g_linkSet = true;
}

const LinkFacts *linkInUse() { return g_linkSet ? &g_link : nullptr; }

void clearLinkInUse() { g_linkSet = false; }

} // namespace zds4::cli
