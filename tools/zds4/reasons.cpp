/*
 * Turns the library's trace text into sentences a user can act on: why a port did not open, why an
 * exchange failed, which configuration lines were noted. TraceChannel points the trace at a file
 * of the tool's own, and the free functions search that text from its end, where the latest
 * attempt stands. The channel has to be started before the library traces anything, as it settles
 * its destination then. The link in use is kept beside it as process-wide state.
 */
#include "reasons.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ZDS4_DLL.h"
#include "escaped_text.h"
#include "protocol/frame_codec.h"
#include "system.h"

namespace zds4::cli {
namespace {

constexpr size_t kLongestText = 256 * 1024;

// The text between the last occurrence of `open` and the next "\n"-ended close, or "".
std::string_view lastBetween(std::string_view text, std::string_view open, std::string_view close) {
    const size_t at = text.rfind(open);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = text.substr(at + open.size());
    // When the last occurrence is not closed the result is empty; an earlier, closed one is not
    // taken in its place, as it would belong to an older exchange.
    const size_t end = rest.find(close);
    return end == std::string_view::npos ? std::string_view{} : rest.substr(0, end);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Takes off one CR at most, so that the last two characters of what remains are where
// refusedReply() looks for the BCC or "**".
std::string_view withoutCR(std::string_view frame) {
    if (!frame.empty() && frame.back() == frame::kCR)
        frame.remove_suffix(1);
    return frame;
}

// Why a normal reply was refused, as far as its bytes show.
std::string refusedReply(std::string_view reply, std::string_view request, const std::string &port) {
    // The first test that fails names the cause, from coarse to fine: no frame at all, then a
    // wrong BCC, and length or value only when both of those passed.
    std::string shown = "\"";
    shown.append(printable(reply)).append("\"");
    const auto *bytes = reinterpret_cast<const uint8_t *>(reply.data());
    if (frame::classify(bytes, reply.size()) == frame::ReplyClass::Invalid)
        return "the reply from " + port + " is no reply frame (" + shown + "): is another device on the line?";
    // The request carried a BCC field when it did not end in "**".
    const bool bcc = request.size() >= 2 && request.substr(request.size() - 2) != "**";
    // The CR is already gone from the reply, hence one less than kReplyOverhead. The BCC covers
    // all but the last two characters: in a reply of 12 it is worked out over the first 10 and
    // compared with the 11th and 12th.
    if (bcc && reply.size() >= frame::kReplyOverhead - 1) {
        char expected[2];
        frame::bccOf(bytes, reply.size() - 2, expected);
        if (reply.substr(reply.size() - 2) != std::string_view(expected, 2))
            return "the reply from " + port + " failed its check (BCC): noise on the line? check the cable";
    }
    return "the reply from " + port + " has the wrong length, or a value that is malformed or outside its limits (" +
           shown + ")";
}

// The last line the serial transport traced about a port, after its "serial port ", or "".
std::string_view lastPortLine(std::string_view trace) {
    constexpr std::string_view kPort = "serial port ";
    const size_t at = trace.rfind(kPort);
    if (at == std::string_view::npos)
        return {};
    const std::string_view line = trace.substr(at + kPort.size());
    // A line without its line end is taken to the end of the text, as find() then gives npos.
    return line.substr(0, line.find('\n'));
}

// g_link means something while g_linkSet is true; clearing resets the flag and leaves the old
// facts in place. linkInUse() hands out a pointer to this one object, so a later setLinkInUse()
// changes what an earlier caller sees.
LinkFacts g_link;
bool g_linkSet = false;

} // namespace

// One channel for the process, because the environment variable it works through is process-wide
// too.
TraceChannel &TraceChannel::instance() {
    static TraceChannel channel;
    return channel;
}

bool TraceChannel::start() {
    if (started_)
        return active();
    // Set before the checks, so that the first outcome stands: after a failure or a trace the user
    // asked for, later calls just answer active().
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
    // The warnings have to be gathered first, as emptying the file takes their lines with it.
    collectWarnings(text());
    sys::emptyFile(fd_); // when it cannot, the file grows; nothing is lost
}

void TraceChannel::beginCommand() {
    // If the file cannot be emptied its old lines stay, so shown_ has to stay as well; otherwise
    // the last command's warnings would come up again under this one.
    if (fd_ >= 0 && !sys::emptyFile(fd_))
        return;
    warnings_.clear();
    shown_.clear();
}

// shown_ holds the warnings met since the lists were last cleared, warnings_ those not yet taken.
// The copy into shown_ comes before the move, which leaves w without a text to rely on.
void TraceChannel::collectWarnings(std::string_view text) {
    for (std::string &w : configurationWarnings(text))
        if (std::find(shown_.begin(), shown_.end(), w) == shown_.end()) {
            shown_.push_back(w);
            warnings_.push_back(std::move(w));
        }
}

// Taking does not empty the trace, so the next call reads the same lines again; shown_ keeps them
// from being handed out twice.
std::vector<std::string> TraceChannel::takeWarnings() {
    collectWarnings(text());
    std::vector<std::string> taken;
    taken.swap(warnings_);
    return taken;
}

std::vector<std::string> configurationWarnings(std::string_view trace) {
    std::vector<std::string> warnings;
    while (!trace.empty()) {
        const size_t end = trace.find('\n');
        const std::string_view line = trace.substr(0, end);
        // The npos case needs its own branch: npos + 1 wraps to 0, substr(0) would give the whole
        // text back, and the loop would not end.
        trace = end == std::string_view::npos ? std::string_view{} : trace.substr(end + 1);
        // rfind() from position 0 tests the start of the line alone; ": left out" may stand
        // anywhere in it.
        if (line.rfind("ZDS4_SIMULATOR: ", 0) == 0 || line.rfind("ZDS4_PORTS: ", 0) == 0 || contains(line, ": left out"))
            warnings.push_back(printable(line));
    }
    return warnings;
}

std::string openFailureReason(std::string_view trace) {
    const std::string_view line = lastPortLine(trace);
    const size_t split = line.find(" not opened: ");
    if (split == std::string_view::npos)
        return {};
    const std::string path = printable(line.substr(0, split));
    // 13 is the length of " not opened: ". In "/dev/ttyUSB0 not opened: Permission denied" split
    // is 12, so the path is the first 12 characters and the reason starts at 25.
    const std::string_view why = line.substr(split + 13);
    // The trace carries the reason as words, not as a number, so it is compared with strerror()'s
    // wording in this process. Testing the start alone lets more text follow.
    auto is = [&](int error) { return why.rfind(std::strerror(error), 0) == 0; };
    if (is(EACCES) || is(EPERM))
        return "permission denied on " + path +
               ": add the user to the dialout group (sudo usermod -aG dialout $USER), then log in again";
    if (contains(why, "(opened by another handle or process)") || is(EBUSY))
        return "port busy: " + path + " is held by another program; close it, or find it with: fuser " + path;
    if (is(ENOENT))
        return path + " does not exist: is the adapter plugged in?";
    if (is(EISDIR))
        return path + " is a directory, not a serial port";
    if (is(ENXIO) || is(ENODEV))
        return "no device behind " + path + ": is the adapter plugged in?";
    return "cannot open " + path + ": " + printable(why);
}

std::string exchangeFailureReason(std::string_view trace, const LinkFacts &link) {
    // The failed call's own texts: those after its request, where it traced one.
    const size_t sent = trace.rfind("<Send Command : ");
    const std::string_view request = withoutCR(lastBetween(trace, "<Send Command : ", ">\n"));
    // Cuts off earlier exchanges, whose errors and replies would otherwise be blamed for this
    // failure. With no request traced the whole text is searched.
    if (sent != std::string_view::npos)
        trace = trace.substr(sent);
    const std::string within = std::to_string(link.timeoutMs) + " ms";
    if (contains(trace, "<ERROR : Send failed>") || contains(trace, "<ERROR : Send timeout>"))
        return "the request could not be sent to " + link.port + " within " + within;
    if (contains(trace, "<ERROR : Line not quiet>"))
        return link.port + " was still sending after an earlier exchange failed, so the request was not sent: "
                           "try again once the controller has finished (an abandoned upload?)";
    if (contains(trace, "<ERROR : Reply longer than"))
        return "the reply from " + link.port + " was longer than any reply to this request: is another device on the line?";
    // The whole-reply bound ran out: nothing came, or a reply stopped before its end.
    if (contains(trace, "<ERROR : Reply not complete in time>"))
        return "no complete reply within " + within + " from " + link.port +
               ": is the controller connected and powered, and the cable sound?";
    if (contains(trace, "<ERROR : Receive failed>"))
        return "no reply within " + within + " from " + link.port + ": is the controller connected and powered?";
    // Looked at after the error lines, so that a trace with both is explained by its error. An
    // empty result tells the caller that the trace shows no cause.
    const std::string_view reply = withoutCR(lastBetween(trace, "<Receive Command : ", ">\n"));
    if (!reply.empty())
        return refusedReply(reply, request, link.port);
    return {};
}

std::string openedPort(std::string_view trace) {
    const std::string_view line = lastPortLine(trace);
    constexpr std::string_view kOpened = " opened";
    // The size test refuses a line with no path before " opened". "/dev/ttyUSB0 opened" has 19
    // characters; without the last 7 the path of 12 remains. A "not opened: " line with a reason
    // after it fails the comparison.
    if (line.size() <= kOpened.size() || line.substr(line.size() - kOpened.size()) != kOpened)
        return {};
    return printable(line.substr(0, line.size() - kOpened.size()));
}

void setLinkInUse(const LinkFacts &link) {
    g_link = link;
    g_linkSet = true;
}

const LinkFacts *linkInUse() { return g_linkSet ? &g_link : nullptr; }

void clearLinkInUse() { g_linkSet = false; }

} // namespace zds4::cli
