// The four exchange engines against the scripted transport: what reaches the
// driver, how each kind of reply is judged, what the caller's variable holds
// afterwards and what is traced.
#include "exchange/engines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "frame_text.h"
#include "link/error_state.h"
#include "scripted_device.h"
#include "trace_capture.h"

namespace zds4::test {
namespace {

using driver::FT_HANDLE;
using exchange::dualOutputRead;
using exchange::integerExchange;
using exchange::longExchange;
using exchange::realExchange;

// The caller's variables, with markers that tell whether an engine wrote them.
struct Probe {
    // None of the scripted valid replies decodes to its marker (they give 1, 1.5 and 7, and the
    // record data holds no Z), so a stored result shows up.
    uint32_t u = 555;
    double d = 777.777;
    int32_t l = 666;
    char record[34];
    Probe() { std::memset(record, 'Z', sizeof record); }
    // Looks at every field, so a write through the wrong member is noticed too. Exact comparison
    // suits the double, which still holds the very literal it was given unless something was
    // stored.
    bool pristine() const {
        for (char c : record)
            if (c != 'Z')
                return false;
        return u == 555 && d == 777.777 && l == 666;
    }
};

// Every test runs under the tag "T", so traces read "T(), ...".
class Engines : public ::testing::Test {
protected:
    // The tag and the controller error are set through free functions and live outside the
    // fixture, so each test starts from known values instead of what the one before it left.
    void SetUp() override {
        setFunctionTag("T");
        setControllerError(0);
    }
    // Keeps collecting over all cases of a test, which is why the table loops compare only the
    // last line.
    TraceCapture traces;
};

// Gives the read of each engine one signature, so that a single loop can run all four. The lambda
// fixes the row and the target and picks the Probe member that the engine fills.
struct Engine {
    const char *name;
    std::function<uint32_t(FT_HANDLE, Probe &, bool)> read;
    // Its length is the one the engine demands: 5 characters for integer, 11 for real and long, 34
    // for dual-output. Faults add or drop a character to miss it.
    std::string data; // a valid value field for that read
    // The wording depends on the engine, so it is kept here and used for faults that leave
    // lastTrace empty.
    std::string controllerErrorTrace;
};

// The three engines that can also write get 0 as their direction, a read; dualOutputRead has no
// such parameter.
const Engine kEngines[] = {
    {"integer", [](FT_HANDLE h, Probe &p, bool bcc) { return integerExchange(0, h, '1', 0, &p.u, bcc); }, "00001",
     "T(), <ERROR : Contoroler Error>\n"},
    {"real", [](FT_HANDLE h, Probe &p, bool bcc) { return realExchange(0, h, '1', 0, &p.d, bcc); }, "+001.500000",
     "T(), <ERROR : Controler Error>\n"},
    {"long", [](FT_HANDLE h, Probe &p, bool bcc) { return longExchange(0, h, '3', 0, &p.l, bcc); }, "+0000000007",
     "T(), <ERROR : Contoroler Error>\n"},
    {"dual-output", [](FT_HANDLE h, Probe &p, bool bcc) { return dualOutputRead(1, h, '5', p.record, bcc); },
     "+001.000000000000-002.000000000000", "T(), <ERROR : Controler Error>\n"},
};

// One way for an exchange to go wrong, scripted from the engine's own valid data so that the same
// entry fits each of the field lengths.
struct Fault {
    const char *what;
    // What the caller asks for, not what the reply carries: "** where a BCC is due" asks for a BCC
    // and is answered without one.
    bool bcc;
    std::function<void(ScriptedDevice &, const std::string &data)> script;
    uint32_t result;
    std::string lastTrace; // empty: the engine's controller error text
    // Expected after the exchange. The error reply "%EE!1F" gives 31, which is 0x1F; "G1" is not a
    // hexadecimal number and gives -1. Other faults must leave the 0 set beforehand.
    int32_t controllerError = 0;
    // False where the write itself fails: the exchange then ends without a single Read call.
    bool reads = true;
};

// Changes only the last character of the BCC, which stands just before the CR. A field of 65
// becomes 60 and one of 60 becomes 61, so the result differs from the right BCC whatever that was.
std::string flippedBcc(const std::string &data) {
    std::string reply = normalReply(data, true);
    reply[reply.size() - 2] = reply[reply.size() - 2] == '0' ? '1' : '0';
    return reply;
}

// Driver failures hand the driver's own status back, while a short transfer or a reply that fails
// the checks gives 6 and a controller error reply gives 4. The short write passes 10 of the 11
// bytes of a read request such as "%EE#RMM165\r". Each malformed reply is built to break one rule:
// the one with '#' in place of '$' is sealed with a matching BCC, so only its marker can be the
// cause of the refusal.
const Fault kFaults[] = {
    {"write refused by the driver", true, [](ScriptedDevice &d, auto &) { d.failOn("Write", driver::FT_IO_ERROR); },
     driver::FT_IO_ERROR, "T(), <ERROR : Send failed>\n", 0, false},
    {"short write", true, [](ScriptedDevice &d, auto &) { d.shortWrite(10); }, 6, "T(), <ERROR : Send timeout>\n", 0,
     false},
    {"read refused by the driver", true,
     [](ScriptedDevice &d, auto &data) {
         // A good reply is waiting, so the failure can come only from the Read call and not from
         // silence.
         d.respond(normalReply(data, true));
         d.failOn("Read", driver::FT_INVALID_HANDLE, 3);
     },
     driver::FT_INVALID_HANDLE, "T(), <ERROR : Receive failed>\n"},
    {"no reply", true, [](ScriptedDevice &, auto &) {}, 6, "T(), <ERROR : Receive failed>\n"},
    {"reply cut before its CR", true,
     [](ScriptedDevice &d, auto &data) {
         d.respond(normalReply(data, true));
         d.limitReads(8);
     },
     6, "T(), <ERROR : Receive failed>\n"},
    {"short error reply", true, [](ScriptedDevice &d, auto &) { d.respond("%EE!1F\r"); }, 4, "", 31},
    {"long error reply with a bad BCC", false,
     [](ScriptedDevice &d, auto &) { d.respond("%EE!G1 anything at all, longer than any normal reply 00\r"); }, 4, "",
     -1},
    {"neither normal nor error", true, [](ScriptedDevice &d, auto &data) { d.respond(sealed("%EE#XXX" + data, true)); },
     6, "T(), <ERROR : Invalid Operation>\n"},
    {"one byte too many", true, [](ScriptedDevice &d, auto &data) { d.respond(normalReply(data + "0", true)); }, 6,
     "T(), <ERROR : Invalid Operation>\n"},
    {"one byte too few", true,
     [](ScriptedDevice &d, auto &data) { d.respond(normalReply(data.substr(1), true)); }, 6,
     "T(), <ERROR : Invalid Operation>\n"},
    {"bytes after a matching BCC field", false,
     [](ScriptedDevice &d, auto &data) { d.respond("%EE$XXX" + data + "****\r"); }, 6,
     "T(), <ERROR : Invalid Operation>\n"},
    {"BCC mismatch", true, [](ScriptedDevice &d, auto &data) { d.respond(flippedBcc(data)); }, 6,
     "T(), <ERROR : Invalid Operation>\n"},
    {"** where a BCC is due", true, [](ScriptedDevice &d, auto &data) { d.respond(normalReply(data, false)); }, 6,
     "T(), <ERROR : Invalid Operation>\n"},
    {"a BCC where ** is due", false, [](ScriptedDevice &d, auto &data) { d.respond(normalReply(data, true)); }, 6,
     "T(), <ERROR : Invalid Operation>\n"},
    {"stale bytes before the reply are purged", false,
     [](ScriptedDevice &d, auto &data) {
         // Left in the buffer, these bytes would be read as a controller error. The result 0
         // therefore proves that the purge came before the request.
         d.preload("%EE!99\r");
         d.respond(normalReply(data, false));
     },
     0, ""},
};

// Runs every fault against every engine, each on a fresh link and probe, so a failure is named by
// both in the scoped trace.
TEST_F(Engines, JudgeTransfersAndRepliesAlikeAndLeaveTheVariableOnFailure) {
    for (const Engine &engine : kEngines) {
        for (const Fault &fault : kFaults) {
            SCOPED_TRACE(std::string(engine.name) + ": " + fault.what);
            ScriptedLink link;
            fault.script(*link.device, engine.data);
            Probe probe;
            // SetUp runs once per test, not per case; without this the 31 or -1 of an earlier
            // fault would still stand here.
            setControllerError(0);
            EXPECT_EQ(engine.read(link.handle, probe, fault.bcc), fault.result);
            ASSERT_FALSE(link->calls().empty());
            // The purge has to be the first driver call. Made after the write, it could throw away
            // the reply to the very request just sent.
            EXPECT_EQ(link->calls()[0].op, "Purge");
            EXPECT_EQ(link->calls()[0].args, std::vector<uint64_t>{3});
            EXPECT_EQ(link->count("Read") > 0, fault.reads);
            EXPECT_EQ(controllerError(), fault.controllerError);
            // Only the stale-bytes entry succeeds; there the variable must have changed, and the
            // failure checks below do not apply.
            if (fault.result == 0) {
                EXPECT_FALSE(probe.pristine());
                continue;
            }
            // These faults are found before anything is stored. A well-formed value outside its
            // row's limits is different: it is stored and then refused, as the row tests below
            // show.
            EXPECT_TRUE(probe.pristine());
            ASSERT_FALSE(traces.lines().empty());
            EXPECT_EQ(traces.lines().back(), fault.lastTrace.empty() ? engine.controllerErrorTrace : fault.lastTrace);
        }
    }
}

// Null is refused for reads and writes alike with result 5, before any request leaves, so the
// controller is never made to act on a call that fails.
TEST_F(Engines, RefuseANullVariableBeforeSending) {
    ScriptedLink link;
    // A valid reply stands ready, so an engine that did send would not be stopped by a time-out
    // instead.
    link->respond(normalReply("00001", true));
    EXPECT_EQ(integerExchange(0, link.handle, '1', 0, nullptr, true), 5u);
    EXPECT_EQ(integerExchange(0, link.handle, '1', 1, nullptr, true), 5u);
    EXPECT_EQ(realExchange(0, link.handle, '1', 0, nullptr, true), 5u);
    EXPECT_EQ(longExchange(0, link.handle, '3', 1, nullptr, true), 5u);
    EXPECT_EQ(dualOutputRead(1, link.handle, '5', nullptr, true), 5u);
    EXPECT_EQ(link->count("Write"), 0u);
    EXPECT_EQ(traces.lines().back(), "T(), <ERROR : Invalid Parameter>\n");
}

// Pins the whole trace of a good read, in order: frame sent, frame received, outcome with the raw
// field rather than the number.
TEST_F(Engines, IntegerReadTracesFramesAndValue) {
    ScriptedLink link;
    const std::string reply = normalReply("00001", true, "RMM");
    link->respond(reply);
    uint32_t value = 0;
    ASSERT_EQ(integerExchange(0, link.handle, '1', 0, &value, true), 0u);
    EXPECT_EQ(value, 1u);
    // The BCC is the XOR of all characters before it, in hexadecimal. For "%EE#RMM1" the two E and
    // the two M cancel, 0x25 ^ 0x23 ^ 0x52 ^ 0x31 gives 0x65, hence "65" before the CR.
    EXPECT_EQ(link->frames(), std::vector<std::string>{"%EE#RMM165\r"});
    EXPECT_EQ(traces.lines(), (std::vector<std::string>{"T(), <Send Command : %EE#RMM165\r>\n",
                                                        "T(), <Receive Command : " + reply + ">\n",
                                                        "*** T() *** <Normal Complete> Get Data=00001\n"}));
}

struct IntegerCase {
    const char *what;
    // Selects the command and with it the limits and permitted directions: row 0 sends RMM or WMM,
    // row 59 RBC or WBC.
    int32_t row;
    // 0 reads and 1 writes; 2 stands for any other selector and is refused before sending.
    uint32_t io;
    uint32_t value;
    std::string reply; // empty: none scripted
    uint32_t result;
    std::string frame; // empty: nothing sent
    uint32_t after;    // the caller's variable afterwards
    std::string lastTrace;
};

// On a write, limits and direction are checked before sending, so a refused case has an empty
// frame. On a read the order matters: length and digits first, then the value is stored, then the
// limits are checked. "00002" on row 0 therefore fails with 6 yet leaves 2 in the variable, while
// "0 001" leaves 555. A good read reply has 15 bytes here, a write reply 10.
TEST_F(Engines, IntegerRowsDirectionsAndLimits) {
    const IntegerCase cases[] = {
        {"write 1", 0, 1, 1, "%EE$WMM56\r", 0, "%EE#WMM10000151\r", 1, "*** T() *** <Normal Complete>\n"},
        {"write the maximum 96000", 59, 1, 96000, normalReply("", true), 0, request("WBC", '1', "96000", true), 96000,
         "*** T() *** <Normal Complete>\n"},
        {"write 96001", 59, 1, 96001, "", 5, "", 96001, "T(), <ERROR : Invalid Prarameter. Set Data=96001 >\n"},
        {"write below the minimum", 59, 1, 0, "", 5, "", 0, "T(), <ERROR : Invalid Prarameter. Set Data=0 >\n"},
        {"I/O selector 2", 0, 2, 1, "", 5, "", 1, "T(), <ERROR : Invalid Prarameter>\n"},
        {"write on a read-only row", 9, 1, 1, "", 5, "", 1, "T(), <ERROR : Invalid Prarameter>\n"},
        {"read on a write-only row", 7, 0, 1, "", 5, "", 1, "T(), <ERROR : Invalid Prarameter>\n"},
        {"read beyond the maximum keeps the value", 0, 0, 555, normalReply("00002", true), 6,
         request("RMM", '1', "", true), 2, "T(), <ERROR : Invalid Operation>\n"},
        {"read below the minimum keeps the value", 59, 0, 555, normalReply("00000", true), 6,
         request("RBC", '1', "", true), 0, "T(), <ERROR : Invalid Operation>\n"},
        {"read with a blank in the value", 0, 0, 555, normalReply("0 001", true), 6, request("RMM", '1', "", true), 555,
         "T(), <ERROR : Invalid Operation>\n"},
        {"16-byte reply to a read", 0, 0, 555, normalReply("000001", true), 6, request("RMM", '1', "", true), 555,
         "T(), <ERROR : Invalid Operation>\n"},
        {"read reply to a write", 0, 1, 1, normalReply("00001", true), 6, request("WMM", '1', "00001", true), 1,
         "T(), <ERROR : Invalid Operation>\n"},
    };
    for (const IntegerCase &c : cases) {
        // A new link for each case keeps frames() down to what this case sent.
        ScriptedLink link;
        if (!c.reply.empty())
            link->respond(c.reply);
        uint32_t value = c.value;
        EXPECT_EQ(integerExchange(c.row, link.handle, '1', c.io, &value, true), c.result) << c.what;
        EXPECT_EQ(link->frames(), c.frame.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.frame})
            << c.what;
        EXPECT_EQ(value, c.after) << c.what;
        ASSERT_FALSE(traces.lines().empty());
        EXPECT_EQ(traces.lines().back(), c.lastTrace) << c.what;
    }
}

// A case of the real or long engine, run on target '3' without BCC.
template <typename T>
struct ValueCase {
    const char *what;
    int32_t row;
    uint32_t io;
    // The number to send on a write; on a read, the marker that must survive a malformed reply.
    T value;
    // On a write that is sent, this must hold a reply with the real command code, because the
    // expected request is built from it.
    std::string reply;
    uint32_t result;
    std::string data; // the data field sent on a write; "-" for nothing sent
    T after;
    std::string lastTrace; // empty: not checked
};

// NaN is unequal to itself, so a refused NaN that was rightly left alone would otherwise count as
// changed. Everything else is compared exactly, without tolerance.
template <typename T>
bool same(T a, T b) {
    if constexpr (std::is_floating_point_v<T>)
        return (std::isnan(a) && std::isnan(b)) || a == b;
    return a == b;
}

template <typename T, size_t N>
void runValueCases(uint32_t (*engine)(int32_t, FT_HANDLE, char, uint32_t, T *, bool), const ValueCase<T> (&cases)[N],
                   const TraceCapture &traces) {
    for (const ValueCase<T> &c : cases) {
        ScriptedLink link;
        if (!c.reply.empty())
            link->respond(c.reply);
        // The engine gets a copy, since it may store through the pointer and the table is const.
        T value = c.value;
        EXPECT_EQ(engine(c.row, link.handle, '3', c.io, &value, false), c.result) << c.what;
        if (c.data == "-") {
            EXPECT_TRUE(link->frames().empty()) << c.what;
        } else if (c.io == 1) {
            // Takes the command from the scripted reply: characters 4 to 6 of "%EE$WCA**\r" are
            // "WCA". Frames of reads are not compared.
            EXPECT_EQ(link->frames(), std::vector<std::string>{request(c.reply.substr(4, 3), '3', c.data, false)})
                << c.what;
        }
        EXPECT_TRUE(same(value, c.after)) << c.what << ": " << value;
        if (!c.lastTrace.empty()) {
            ASSERT_FALSE(traces.lines().empty());
            EXPECT_EQ(traces.lines().back(), c.lastTrace) << c.what;
        }
    }
}

TEST_F(Engines, RealRowsEncodingAndLimits) {
    const double kept = 777.777;
    const ValueCase<double> cases[] = {
        {"write 950", 0, 1, 950, "%EE$WCA**\r", 0, "+950.000000", 950, "*** T()*** <Normal Complete>\n"},
        {"write just above 950", 0, 1, 950.0000004, "", 5, "-", 950.0000004, "T(), <ERROR : Invalid Parameter>\n"},
        {"write 0.0000004", 0, 1, 0.0000004, "%EE$WCA**\r", 0, "+000.000000", 0.0000004, ""},
        {"write 0.0000006", 0, 1, 0.0000006, "%EE$WCA**\r", 0, "+000.000001", 0.0000006, ""},
        {"carry into the integer digits", 0, 1, 9.9999996, "%EE$WCA**\r", 0, "+010.000000", 9.9999996, ""},
        {"three decimals 9.9994", 13, 1, 9.9994, "%EE$WVH**\r", 0, "+009.999000", 9.9994, ""},
        {"three decimals -9.9999996", 13, 1, -9.9999996, "%EE$WVH**\r", 0, "-010.000000", -9.9999996, ""},
        {"three decimals -10.8", 17, 1, -10.8, "%EE$WDA**\r", 0, "-010.800000", -10.8, ""},
        {"not a number", 0, 1, NAN, "", 5, "-", NAN, "T(), <ERROR : Invalid Parameter>\n"},
        {"write on the measured value", 18, 1, 1, "", 5, "-", 1, "T(), <ERROR : Invalid Parameter>\n"},
        {"I/O selector 2", 0, 2, 1, "", 5, "-", 1, "T(), <ERROR : Invalid Parameter>\n"},
        {"read 1.5", 0, 0, kept, "%EE$RCA+001.500000**\r", 0, "", 1.5,
         "*** T() *** <Normal Complete> Get Data=+001.500000\n"},
        {"read the field's own bound", 18, 0, kept, "%EE$RMD-999.999999**\r", 0, "", -999.999999, ""},
        {"read beyond the maximum keeps the value", 19, 0, kept, "%EE$RMK+010.000000**\r", 6, "", 10.0,
         "T(), <ERROR : Invalid Operation>\n"},
        {"read with the point at character 3", 0, 0, kept, "%EE$RCA+01.5000000**\r", 6, "", kept,
         "T(), <ERROR : Invalid Operation>\n"},
        {"read without a sign", 0, 0, kept, "%EE$RCA0001.500000**\r", 6, "", kept, "T(), <ERROR : Invalid Operation>\n"},
        {"22-byte read reply", 0, 0, kept, "%EE$RCA+001.5000000**\r", 6, "", kept, "T(), <ERROR : Invalid Operation>\n"},
    };
    runValueCases(realExchange, cases, traces);
}

// The field has a sign, yet negative numbers are refused in both directions. A read stores first:
// "-0000000005" leaves -5 and "+9999999999" leaves INT32_MAX, both with result 6. A missing sign
// or a blank is caught earlier and leaves 666.
TEST_F(Engines, LongRowsSignedFieldAndUnsignedLimits) {
    const ValueCase<int32_t> cases[] = {
        {"write the maximum of row 3", 3, 1, 100000000, "%EE$WTL**\r", 0, "+0100000000", 100000000,
         "*** T() *** <Normal Complete>\n"},
        {"write 0", 0, 1, 0, "%EE$WDL**\r", 0, "+0000000000", 0, ""},
        {"write one above", 3, 1, 100000001, "", 5, "-", 100000001,
         "T(), <ERROR : Invalid Prarameter. Set Data=100000001 >\n"},
        {"write -1", 0, 1, -1, "", 5, "-", -1, "T(), <ERROR : Invalid Prarameter. Set Data=-1 >\n"},
        {"I/O selector 2", 0, 2, 0, "", 5, "-", 0, "T(), <ERROR : Invalid Prarameter>\n"},
        {"read", 2, 0, 666, "%EE$RCT+0010000000**\r", 0, "", 10000000,
         "*** T() *** <Normal Complete> Get Data=+0010000000\n"},
        {"read a negative value", 0, 0, 666, "%EE$RDL-0000000005**\r", 6, "", -5, "T(), <ERROR : Invalid Operation>\n"},
        {"read beyond 32 bits", 0, 0, 666, "%EE$RDL+9999999999**\r", 6, "", INT32_MAX,
         "T(), <ERROR : Invalid Operation>\n"},
        {"read without a sign", 0, 0, 666, "%EE$RDL00000000001**\r", 6, "", 666, "T(), <ERROR : Invalid Operation>\n"},
        {"read with a blank", 0, 0, 666, "%EE$RDL+ 000000001**\r", 6, "", 666, "T(), <ERROR : Invalid Operation>\n"},
    };
    runValueCases(longExchange, cases, traces);
}

struct DualCase {
    const char *what;
    // Row 0 asks with RMA for two values of 11 characters, row 1 with RMB for two blocks of 17,
    // each a value followed by six status characters.
    int32_t row;
    std::string data;
    uint32_t result;
    std::string record; // what the caller's record holds afterwards
};

// The data is copied to the record once the reply's length fits, and the outputs are then judged
// in turn, OUT1 first. So a refused reply can still leave its text behind: in the third case
// OUT1's alarm 5 has already become 1 when OUT2 fails for want of a sign. A reply of the wrong
// length leaves the record alone.
TEST_F(Engines, DualOutputCopiesChecksAndNormalisesTheAlarm) {
    const std::string untouched34(34, 'Z');
    const DualCase cases[] = {
        {"alarm 2 delivered as 1", 1, "+001.000000000002-002.000000000000", 0, "+001.000000000001-002.000000000000"},
        {"strobe 2", 1, "+001.000000200000-002.000000000000", 6, "+001.000000200000-002.000000000000"},
        {"OUT1 alarm set before OUT2 fails", 1, "+001.0000000000051002.000000000000", 6,
         "+001.0000000000011002.000000000000"},
        {"both measurement values", 0, "-999.999999+000.000000", 0, "-999.999999+000.000000ZZZZZZZZZZZZ"},
        {"OUT2 malformed", 0, "-999.999999+000.00000.", 6, "-999.999999+000.00000.ZZZZZZZZZZZZ"},
        {"32-byte reply to row 1", 1, "-999.999999+000.000000", 6, untouched34},
    };
    for (const DualCase &c : cases) {
        ScriptedLink link;
        // Starts empty for each case, so the exact number of lines can be checked: this engine
        // traces its outcome only, unlike the integer read with its three lines.
        TraceCapture local;
        link->respond(normalReply(c.data, true));
        Probe probe;
        EXPECT_EQ(dualOutputRead(c.row, link.handle, '5', probe.record, true), c.result) << c.what;
        // The length is given because the record has no terminator. For row 0 the twelve Z at the
        // end show that nothing was written past the 22 characters.
        EXPECT_EQ(std::string(probe.record, 34), c.record) << c.what;
        EXPECT_EQ(link->frames(), std::vector<std::string>{request(c.row == 0 ? "RMA" : "RMB", '5', "", true)});
        ASSERT_EQ(local.lines().size(), 1u) << "no frame traces";
        EXPECT_EQ(local.lines()[0], c.result == 0 ? "T(), <Normal Complete>\n" : "T(), <ERROR : Invalid Operation>\n");
    }
}

} // namespace
} // namespace zds4::test
