// The tool's own small parts: values typed by a user, the progress line and name suggestions.
#include <gtest/gtest.h>

#include "catalogue.h"
#include "progress.h"
#include "protocol/trace_reasons.h"
#include "reasons.h"
#include "values.h"

namespace zds4::cli {
namespace {

// The parsers give a result that tests false when they refuse a text, so a valid value of zero
// stays distinct from bad input. Each loop prints the offending text when a refusal is missing.
TEST(ToolValues, ParseWholeInputOnlyAndFormatExactly) {
    EXPECT_EQ(parseUnsigned("96000"), 96000u);
    // This is 2^32 - 1, the largest value that fits in 32 bits. The next number, 4294967296, is in
    // the refused list below, so overflow has to be reported and not wrapped to 0.
    EXPECT_EQ(parseUnsigned("4294967295"), 4294967295u);
    for (const char *bad : {"", "-1", "+1", "4294967296", "1 ", "0x10", "1e3"})
        EXPECT_FALSE(parseUnsigned(bad)) << bad;
    // A leading plus is accepted here although parseUnsigned refuses one. The refused 2147483648
    // is one above the largest signed 32-bit value.
    EXPECT_EQ(parseSigned("-5"), -5);
    EXPECT_EQ(parseSigned("+7"), 7);
    EXPECT_FALSE(parseSigned("2147483648"));
    // 10.8 has no exact binary form, so plain equality holds only if the parser rounds to the same
    // double as the literal in the source.
    EXPECT_EQ(parseReal("-10.8"), -10.8);
    EXPECT_EQ(parseReal("+1.5"), 1.5);
    // The C library's strtod would take "nan" and "inf", and would stop quietly at the comma or
    // the x. Here each of these must be refused as a whole.
    for (const char *bad : {"", "1,5", "nan", "inf", "1.5x", "++1"})
        EXPECT_FALSE(parseReal(bad)) << bad;

    // Values are held as whole millionths, which keeps six decimals exact: -0.00025 times
    // 1,000,000 is -250. A seventh decimal, as in "1.2345678", is refused and not rounded away.
    EXPECT_EQ(parseMillionths("-0.00025"), -250);
    EXPECT_EQ(parseMillionths("12"), 12000000);
    EXPECT_EQ(parseMillionths("+999.999999"), 999999999);
    for (const char *bad : {"", ".", "1.2345678", "1,5", "--1", "1e3"})
        EXPECT_FALSE(parseMillionths(bad)) << bad;
    // Leading zeros are accepted with four whole digits as well as with three. The two refused
    // texts have the same 11 characters in length as "-000.000250", so length alone cannot decide:
    // one has seven decimals, the other its sign at the end.
    EXPECT_EQ(fixedTextMillionths("+0012.345678"), 12345678);
    EXPECT_EQ(fixedTextMillionths("-000.000250"), -250);
    EXPECT_FALSE(fixedTextMillionths("+12.3456789"));
    EXPECT_FALSE(fixedTextMillionths("012.345678+"));

    // Dividing -250 by 1,000,000 gives a whole part of 0, which carries no sign, so the minus must
    // be produced separately or the text would read 0.000250.
    EXPECT_EQ(formatMillionths(-250), "-0.000250");
    EXPECT_EQ(formatMillionths(12345678), "12.345678");
    EXPECT_EQ(formatReal(-10.8), "-10.800000");
    // Unlike formatMillionths, this form shows a sign for positive values too and pads the whole
    // part to three digits. 999999999 is the largest value that fits; 1000000000 would need a
    // fourth whole digit, so no text is given.
    EXPECT_EQ(measurementText(-250), "-000.000250");
    EXPECT_EQ(measurementText(999999999), "+999.999999");
    EXPECT_FALSE(measurementText(1000000000));
}

TEST(ToolProgress, ShowsCountsElapsedAndEstimate) {
    // With no point done there is no rate to project from, so the estimate is left out and nothing
    // is divided by zero. The 0.4 s elapsed shows as 00:00.
    EXPECT_EQ(progressLine(0, 300, 0.4, 10), "[..........]  0 / 300 points  00:00 elapsed");
    // 150 points in 2.0 s is 75 a second, so the remaining 150 need another 2 s. Half of the 10
    // cells are filled.
    EXPECT_EQ(progressLine(150, 300, 2.0, 10), "[#####.....]  150 / 300 points  00:02 elapsed  ~00:02 left");
    EXPECT_EQ(progressLine(300, 300, 75, 10), "[##########]  300 / 300 points  01:15 elapsed");
    // A count above the total is cut to the total, in the bar as in the text, so the bar cannot
    // outgrow its 4 cells. 3700 s is 1 h, 1 min and 40 s; the hours field appears only once it is
    // needed.
    EXPECT_EQ(progressLine(400, 300, 3700, 4), "[####]  300 / 300 points  1:01:40 elapsed");
}

TEST(ToolFunctionNames, FindIgnoringCaseAndPrefixAndSuggestNearMisses) {
    ASSERT_NE(findFunction("headsetupmode"), nullptr);
    // Comparing the pointers shows that both spellings reach the same catalogue entry, not just
    // two entries that look alike.
    EXPECT_EQ(findFunction("ZDS4_HeadSetupMode"), findFunction("HEADSETUPMODE"));
    EXPECT_EQ(findFunction("GetBufferDataRapid"), nullptr) << "buffered data has commands of its own";
    EXPECT_EQ(suggestions("HeadSetupMod"), std::vector<std::string>{"HeadSetupMode"});
    // A suggestion is given in the catalogue's own spelling, since that is the one the lookup
    // accepts.
    EXPECT_EQ(suggestions("CmnOffDelay"), std::vector<std::string>{"CmnOffDaley"});
    // Only the first suggestion is checked, so further near names may follow it without failing
    // the test.
    EXPECT_EQ(suggestions("ExecCalibration").front(), "ExecCaliburation");
    EXPECT_TRUE(suggestions("Frobnicate").empty());
    // A name of megabytes from a script gone wrong: no suggestion, and no edit table of its size per function.
    EXPECT_TRUE(suggestions(std::string(8u << 20, 'x')).empty());
}

} // namespace
} // namespace zds4::cli

namespace zds4::cli {
namespace {

using protocol::TraceReason;

// A line as the library writes it on the channel the tool reads.
std::string coded(TraceReason reason, const std::string &text) {
    // The code comes from the library's table, so these tests keep working if a code is changed
    // there. The text must bring its own newline, because callers join several of these lines into
    // one trace.
    std::string line = "[";
    line.append(protocol::traceReasonRow(reason).code).append("] ").append(text);
    return line;
}

// The reason of a failure, read from the library's trace of the failed call.
TEST(FailureReasons, OpenFailuresSayWhatToDo) {
    struct Case {
        std::string trace, reason;
    };
    // The path in each expected reason has to come out of the trace line, as openFailureReason is
    // given nothing else. For PortNotOpened the system's error text is carried over as well; the
    // more specific codes replace it with advice.
    const Case cases[] = {
        {coded(TraceReason::PortDenied, "serial port /dev/ttyUSB0 not opened: Permission denied\n"),
         "permission denied on /dev/ttyUSB0: add the user to the dialout group (sudo usermod -aG dialout $USER), then log "
         "in again"},
        {coded(TraceReason::PortBusy, "serial port /dev/ttyUSB0 not opened: Resource temporarily unavailable (opened by "
                                      "another handle or process)\n"),
         "port busy: /dev/ttyUSB0 is held by another program; close it, or find it with: fuser /dev/ttyUSB0"},
        {coded(TraceReason::PortMissing, "serial port /dev/ttyUSB1 not opened: No such file or directory\n"),
         "/dev/ttyUSB1 does not exist: is the adapter plugged in?"},
        {coded(TraceReason::PortNotSerial, "serial port /tmp not opened: Is a directory\n"),
         "/tmp is a directory, not a serial port"},
        {coded(TraceReason::PortNotOpened, "serial port /dev/ttyS9 not opened: Input/output error\n"),
         "cannot open /dev/ttyS9: Input/output error"},
        // The last open is the one that failed.
        {coded(TraceReason::PortNotSerial, "serial port /dev/a not opened: Is a directory\n") +
             coded(TraceReason::PortNoDevice, "serial port /dev/b not opened: No such device or address\n"),
         "no device behind /dev/b: is the adapter plugged in?"},
        // Without its code a line explains nothing, whatever it says.
        {"serial port /dev/ttyUSB0 not opened: Permission denied\n", ""},
        {"ZDS4_OpenByIndex(), <ERROR : FT_Open failed>\n", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(openFailureReason(c.trace), c.reason) << c.trace;
    // The path is taken from a line that reports success; a refused open names a path too but must
    // yield an empty string.
    EXPECT_EQ(openedPort(coded(TraceReason::PortOpened, "serial port /dev/ttyUSB0 opened\n") +
                         "ZDS4_Open(), <Normal Complete>\n"),
              "/dev/ttyUSB0");
    EXPECT_EQ(openedPort(coded(TraceReason::PortNotSerial, "serial port /dev/ttyUSB0 not opened: Is a directory\n")), "");
}

TEST(FailureReasons, ExchangeFailuresNameThePortAndTheWait) {
    // The port and the wait in milliseconds are passed in because the exchange lines below name
    // only the function. Both reappear in the expected reasons, as in "within 2000 ms from
    // /dev/ttyUSB0".
    const LinkFacts link{"/dev/ttyUSB0", 2000};
    // The two requests differ in the last two characters before the carriage return. After the one
    // ending in ** a reply is not judged by its check characters; after the other one it is, which
    // leads to the BCC reason below.
    const std::string sent = coded(TraceReason::Request, "ZDS4_HeadSetupMode(), <Send Command : %EE#RMM1**\r>\n");
    const std::string sentBcc = coded(TraceReason::Request, "ZDS4_HeadSetupMode(), <Send Command : %EE#RMM126\r>\n");
    auto failed = [](TraceReason r, const std::string &text) {
        return coded(r, "ZDS4_HeadSetupMode(), <ERROR : " + text + ">\n");
    };
    // The error line that follows the reply has no code, so the reason must be worked out from the
    // reply and the request before it.
    auto received = [](const std::string &reply) {
        return coded(TraceReason::Reply, "ZDS4_HeadSetupMode(), <Receive Command : " + reply + "\r>\n") +
               "ZDS4_HeadSetupMode(), <ERROR : Invalid Operation>\n";
    };
    struct Case {
        std::string trace, reason;
    };
    // When one call leaves several coded errors, the more telling one wins: ReplyIncomplete
    // followed by ReceiveFailed is explained as an incomplete reply, not as silence. A request
    // with no failure after it gives an empty reason.
    const Case cases[] = {
        {sent + failed(TraceReason::ReceiveFailed, "Receive failed"),
         "no reply within 2000 ms from /dev/ttyUSB0: is the controller connected and powered?"},
        {sent + failed(TraceReason::ReplyIncomplete, "Reply not complete in time") +
             failed(TraceReason::ReceiveFailed, "Receive failed"),
         "no complete reply within 2000 ms from /dev/ttyUSB0: is the controller connected and powered, and the cable sound?"},
        {sent + failed(TraceReason::ReplyTooLong, "Reply longer than 16 bytes"),
         "the reply from /dev/ttyUSB0 was longer than any reply to this request: is another device on the line?"},
        {sent + failed(TraceReason::SendFailed, "Send failed"),
         "the request could not be sent to /dev/ttyUSB0 within 2000 ms"},
        {sent + failed(TraceReason::LineNotQuiet, "Line not quiet"),
         "/dev/ttyUSB0 was still sending after an earlier exchange failed, so the request was not sent: try again "
         "once the controller has finished (an abandoned upload?)"},
        {sentBcc + received("%EE$RMM0000100"),
         "the reply from /dev/ttyUSB0 failed its check (BCC): noise on the line? check the cable"},
        {sent + received("garbage"),
         "the reply from /dev/ttyUSB0 is no reply frame (\"garbage\"): is another device on the line?"},
        {sent + received("%EE$RMM00009**"),
         "the reply from /dev/ttyUSB0 has the wrong length, or a value that is malformed or outside its limits "
         "(\"%EE$RMM00009**\")"},
        // An earlier call's silence is not this call's reason.
        {coded(TraceReason::ReceiveFailed, "X(), <ERROR : Receive failed>\n") + sent +
             failed(TraceReason::SendFailed, "Send failed"),
         "the request could not be sent to /dev/ttyUSB0 within 2000 ms"},
        {sent, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exchangeFailureReason(c.trace, link), c.reason) << c.trace;
}

// Every failure the library can give a reason for has words here: a new reason without them
// fails this test (and the build, through the table of explanations).
TEST(FailureReasons, EveryReasonTheLibraryTracesIsExplained) {
    const LinkFacts link{"/dev/ttyUSB0", 2000};
    for (const protocol::TraceReasonRow &row : protocol::kTraceReasons) {
        const TraceReason r = row.reason;
        // Configuration and ReplayRefused are read by configurationWarnings and replayRefusal,
        // which have tests of their own below, so neither function called in this loop has to
        // explain them.
        if (r == TraceReason::None || r == TraceReason::Request || r == TraceReason::Reply ||
            r == TraceReason::PortOpened || r == TraceReason::Configuration || r == TraceReason::ReplayRefused)
            continue; // lines that carry data (checked above), not a failure
        SCOPED_TRACE(row.code);
        // This range test relies on the order of the enumerators: the port reasons must stay
        // together between PortOpened and PortNotOpened. One placed outside would be sent to
        // exchangeFailureReason instead.
        const bool port = r >= TraceReason::PortOpened && r <= TraceReason::PortNotOpened;
        ASSERT_NE(row.text, nullptr);
        // The line as the library fills it in: the path or the tag first, then any value.
        std::string text;
        bool first = true;
        for (const char *c = row.text; *c; ++c) {
            if (*c != '%') {
                text += *c;
                continue;
            }
            // Skipping exactly one letter fits %s or %u. A longer conversion such as %lu would
            // leave its last letter in the text.
            ++c; // the one-letter conversions of the table
            text += first ? (port ? "/dev/ttyUSB0" : "ZDS4_HeadSetupMode") : "16";
            first = false;
        }
        const std::string reason =
            port ? openFailureReason(coded(r, text)) : exchangeFailureReason(coded(r, text), link);
        // An unexplained reason comes back empty and so fails here. Exchange reasons can contain
        // the path only through link, since their line is filled with the function name.
        EXPECT_NE(reason.find("/dev/ttyUSB0"), std::string::npos) << reason;
    }
}

TEST(FailureReasons, AReplayedControllerNamesTheRecordingsLineAndTheFirstDifferingByte) {
    const std::string sent = "ZDS4_HeadSetupMode(), <Send Command : %EE#RMM1**\r>\n";
    const std::string failed = "ZDS4_HeadSetupMode(), <ERROR : Send failed>\n";
    struct Case {
        std::string trace, reason;
    };
    // The expected text drops the "ZDS4_REPLAY: PTYSIM: " lead and keeps the rest word for word.
    // In the second case the trace holds a backslash and an r as two characters, so the quoted
    // request stays on one line.
    const Case cases[] = {
        {sent + coded(TraceReason::ReplayRefused, "ZDS4_REPLAY: PTYSIM: line 7: the request differs at byte 13: recorded "
                                                  "\"1\" (0x31), sent \"0\" (0x30)\n") +
             failed,
         "the replayed recording holds another request here: line 7: the request differs at byte 13: recorded \"1\" "
         "(0x31), sent \"0\" (0x30)"},
        {sent +
             coded(TraceReason::ReplayRefused,
                   "ZDS4_REPLAY: PTYSIM: a request beyond what was recorded before the close: \"%EE#RMM1**\\r\"\n") +
             failed,
         "the replayed recording holds another request here: a request beyond what was recorded before the close: "
         "\"%EE#RMM1**\\r\""},
        {"ZDS4_REPLAY: cannot read /tmp/x.recording; no controller replays it\n", ""},
        // The same words without the code are no refusal: the front ends read codes, not wording.
        {sent + "ZDS4_REPLAY: PTYSIM: line 7: the request differs at byte 13\n" + failed, ""},
        {sent + failed, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(replayRefusal(c.trace), c.reason) << c.trace;
}

TEST(FailureReasons, ConfigurationWarningsAreTheLinesOfIgnoredSettings) {
    const std::string uncoded = "ZDS4_GetCount(), <Normal Complete> Connect Count(*lpCount)=0\n";
    // Comparing the whole list checks the order and the absence of extra lines too. Code and
    // newline are stripped, and the uncoded lines at both ends are dropped. The third warning does
    // not start with a variable's name, so it can be recognised only by its code.
    EXPECT_EQ(configurationWarnings(uncoded +
                                    coded(TraceReason::Configuration,
                                          "ZDS4_SIMULATOR: \"abc\" is not a number of devices from 0 to 99\n") +
                                    coded(TraceReason::Configuration,
                                          "ZDS4_PORTS: entry \"A=/x\" left out: No such file or directory\n") +
                                    coded(TraceReason::Configuration,
                                          "B=/dev/pts/1: left out, the same port as A=/dev/pts/1\n") +
                                    "ZDS4_PORTS: an uncoded line is no warning\n"),
              (std::vector<std::string>{"ZDS4_SIMULATOR: \"abc\" is not a number of devices from 0 to 99",
                                        "ZDS4_PORTS: entry \"A=/x\" left out: No such file or directory",
                                        "B=/dev/pts/1: left out, the same port as A=/dev/pts/1"}));
}

} // namespace
} // namespace zds4::cli
