// Why a call failed, in words a user can act on. The library's result codes
// are few (a permission problem and a busy port are both "device not opened",
// a silent controller and a bad BCC both "invalid transfer or reply"), but its
// trace says more: the tool has the library write its trace to a file of its
// own (ZDS4_TRACE=fd:N) and reads the failed call's lines there by the codes
// the library writes before them (protocol/trace_reasons.h), never by their wording.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zds4::cli {

// The library's trace, kept in an unlinked file for the process. Started
// before the first library call, unless the user asked for the trace
// (--trace, or ZDS4_TRACE set): then it goes where they asked and the reasons
// are theirs to read.
class TraceChannel {
public:
    static TraceChannel &instance();
    // Sets ZDS4_TRACE=fd:N once per process; false when the trace goes elsewhere.
    bool start();
    bool active() const { return fd_ >= 0; }
    // Everything traced since the last restart (at most the last 256 KiB).
    std::string text() const;
    // Forgets what was traced, keeping configuration warnings for warnings():
    // long runs call this between calls so that the file stays small.
    void restart();
    // Forgets everything, warnings shown included: a new command begins (in process, tests run many).
    void beginCommand();
    // Configuration warnings traced so far (ZDS4_SIMULATOR, ZDS4_PORTS), each once, then forgotten.
    std::vector<std::string> takeWarnings();

private:
    void collectWarnings(std::string_view text);
    int fd_ = -1;
    bool started_ = false;
    std::vector<std::string> warnings_;
    std::vector<std::string> shown_;
};

// What the tool knows of the link it is talking over, for the reasons below.
struct LinkFacts {
    std::string port;        // the serial port's path, or "controller SERIAL" where there is none
    uint32_t timeoutMs = 10000;
};

// The reason of a failed open from its trace ("permission denied on /dev/ttyUSB0: add the user
// to the dialout group ..."), or "" when the trace does not say.
std::string openFailureReason(std::string_view trace);
// The reason of a failed exchange (result 6) from its trace, or "".
std::string exchangeFailureReason(std::string_view trace, const LinkFacts &link);
// Why a replayed controller refused a request (result 4, the port's failure) from its trace: the
// recording's line and the first byte that differs; or "".
std::string replayRefusal(std::string_view trace);
// The serial port opened last in trace, or "".
std::string openedPort(std::string_view trace);
// The configuration warnings among the lines of trace.
std::vector<std::string> configurationWarnings(std::string_view trace);

// The link in use by the command (set when the device is opened).
void setLinkInUse(const LinkFacts &link);
const LinkFacts *linkInUse();
void clearLinkInUse();

} // namespace zds4::cli
