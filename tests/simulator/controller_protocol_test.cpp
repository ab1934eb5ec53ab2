// The model's frame handling: request parsing, BCC, reply shapes and the error table.
#include <gtest/gtest.h>

#include "sim_frames.h"
#include "zds4_sim/catalogue.h"

namespace zds4::sim {
namespace {

using namespace zds4::sim::test;

// Checks how the controller model turns raw request bytes into replies. The tests build frames
// with the shared helpers and pass them to exchange, or to receive where the splitting of bytes,
// several frames at once or the returned delay matters, then compare replies as text. Settings
// persist inside one Controller, so independent cases each get a new one, while other tests rely
// on an earlier write to the same object. Tests that depend on time move a ManualClock by hand.
TEST(SimProtocol, AnswersWithBccExactlyWhenTheRequestCarriedOne) {
    Controller c;
    EXPECT_EQ(c.exchange("%EE#RMM1**\r"), "%EE$RMM00000**\r");
    // The BCC is the XOR of the bytes before it, written as two upper-case hex digits. For
    // %EE#RMM1 the pairs of E and M cancel out, which leaves 25 ^ 23 ^ 52 ^ 31 = 65 in hex.
    EXPECT_EQ(c.exchange("%EE#RMM165\r"), normalReply("RMM", "00000", true));
    EXPECT_EQ(c.exchange("%EE#WMM10000151\r"), normalReply("WMM", "", true));
    // Without a BCC again, and the value is now 1: the write two lines up took effect.
    EXPECT_EQ(c.exchange("%EE#RMM1**\r"), "%EE$RMM00001**\r");
}

TEST(SimProtocol, RefusesWhatItCannotAcceptWithItsErrorCodes) {
    struct Case {
        const char *what;
        std::string frame;
        std::string reply;
    };
    const std::string goodBcc = request("RMM", '1', "", true);
    std::string lowerBcc = request("RZS", '3', "", true);
    // The lower-case case needs a BCC that contains a letter. This stops the test if the frame
    // ever changes to one with digits only, where changing the case would prove nothing.
    ASSERT_EQ(lowerBcc.substr(8, 2), "6E");
    lowerBcc[9] = 'e';
    std::string wrongBcc = goodBcc;
    // Swaps in another valid hex digit, so the field stays well formed (65 becomes 05) and the
    // refusal is for the mismatch, not for the format.
    wrongBcc[8] = wrongBcc[8] == '0' ? '1' : '0';
    // An error reply carries a BCC when the request had a well-formed one, even a wrong one; a
    // malformed BCC field is answered with **. In the last case the range 1 to 2 announces 22 text
    // characters but 23 follow, so an asterisk stands where CR is due, and the single frame draws
    // two malformed-frame replies.
    const Case cases[] = {
        {"header", "%EE$RMM1**\r", errorReply(ErrorCode::MalformedFrame)},
        {"too short", "%EE#RM**\r", errorReply(ErrorCode::MalformedFrame)},
        {"lower-case BCC field", lowerBcc, errorReply(ErrorCode::MalformedFrame)},
        {"BCC field of blanks", "%EE#RMM1  \r", errorReply(ErrorCode::MalformedFrame)},
        {"BCC mismatch", wrongBcc, errorReply(ErrorCode::BccMismatch, true)},
        {"unknown mnemonic", request("RXX", '1'), errorReply(ErrorCode::UnknownCommand)},
        {"lower-case mnemonic", request("rmm", '1'), errorReply(ErrorCode::UnknownCommand)},
        {"head setting on an output", request("RMM", '3'), errorReply(ErrorCode::WrongTarget)},
        {"output setting on common", request("ROS", '5'), errorReply(ErrorCode::WrongTarget)},
        {"judge count on common", request("RRA", '5', "", true), errorReply(ErrorCode::WrongTarget, true)},
        {"system setting on a head", request("RSA", '1'), errorReply(ErrorCode::WrongTarget)},
        {"read with data", request("RMM", '1', "00001"), errorReply(ErrorCode::MalformedData)},
        {"integer write of 4 digits", request("WMM", '1', "0001"), errorReply(ErrorCode::MalformedData)},
        {"integer write with a blank", request("WMM", '1', "0 001"), errorReply(ErrorCode::MalformedData)},
        {"real write, point misplaced", request("WCA", '1', "+12.3456789"), errorReply(ErrorCode::MalformedData)},
        {"long write without sign", request("WDL", '3', "00000000001"), errorReply(ErrorCode::MalformedData)},
        {"integer above maximum", request("WMM", '1', "00002"), errorReply(ErrorCode::OutOfRange)},
        {"integer below minimum", request("WTH", '1', "00099"), errorReply(ErrorCode::OutOfRange)},
        {"real above maximum", request("WCA", '1', "+950.000001"), errorReply(ErrorCode::OutOfRange)},
        {"long above maximum", request("WTL", '5', "+0100000001"), errorReply(ErrorCode::OutOfRange)},
        {"negative long", request("WDL", '3', "-0000000001"), errorReply(ErrorCode::OutOfRange)},
        {"buffered range top 0", request("RLA", '3', "0000000001"), errorReply(ErrorCode::OutOfRange)},
        {"buffered range reversed", request("RLA", '3', "0000500004"), errorReply(ErrorCode::OutOfRange)},
        {"beyond stored points", request("RLA", '3', "0000100001"), errorReply(ErrorCode::BeyondStoredPoints)},
        {"limit range above 96000", request("RHZ", '0', "0000196001"), errorReply(ErrorCode::OutOfRange)},
        {"limit write, one text character too many", request("WHZ", '0', "0000100002+001.000000+002.0000000"),
         errorReply(ErrorCode::MalformedFrame) + errorReply(ErrorCode::MalformedFrame)},
    };
    for (const Case &k : cases) {
        // A new controller per case keeps bytes left over from one bad frame out of the next case.
        Controller c;
        EXPECT_EQ(c.exchange(k.frame), k.reply) << k.what;
    }
}

TEST(SimProtocol, EveryRowAnswersOnItsTargetsWithTheExpectedShape) {
    // One controller serves the whole walk, so the writes below pile up in it. The reads therefore
    // check shape and range, not exact values.
    Controller c;
    const char kAll[] = "012345";
    for (const Setting &s : Catalogue::instance().settings()) {
        // The string_view ends before the terminating NUL; looping over the array itself would
        // also send NUL as a target.
        for (char target : std::string_view(kAll)) {
            const bool served = servesTarget(s.scope, target);
            // Buffer and limit data are left out because their reads must name a range of points.
            if (s.read && s.engine != Engine::BufferData && s.engine != Engine::LimitData) {
                const std::string reply = c.exchange(request(s.read, target, "", true));
                if (!served) {
                    EXPECT_EQ(reply, errorReply(ErrorCode::WrongTarget, true)) << s.read << target;
                    continue;
                }
                // Data width by engine: five digits for an integer, the catalogue's own length for
                // a dual output, otherwise 11 characters, either a sign with ten digits or a form
                // like +001.500000.
                const size_t m = s.engine == Engine::Integer ? 5 : s.engine == Engine::DualOutput ? s.dataLength : 11;
                // The fixed part is ten bytes: four of header, three of mnemonic, two of BCC and
                // CR. An integer reply is thus 15 bytes long.
                ASSERT_EQ(reply.size(), m + 10) << s.read << target << " " << reply;
                // Rebuilding the reply from its own data checks the header, mnemonic, BCC and CR
                // without knowing the value.
                EXPECT_EQ(reply, normalReply(s.read, dataOf(reply), true)) << s.read << target;
                const std::string d = dataOf(reply);
                if (s.engine == Engine::Integer) {
                    // Must come before std::stol, which throws on text that holds no number.
                    ASSERT_TRUE(frame::isDigitField(d.data(), 5));
                    const long v = std::stol(d);
                    EXPECT_GE(v, s.minimum) << s.read;
                    EXPECT_LE(v, s.maximum) << s.read;
                } else if (s.engine == Engine::Long) {
                    EXPECT_TRUE(frame::isSigned10(d.data())) << s.read;
                } else {
                    // A 34-character dual reply is two blocks of 17, each an 11-character value
                    // and six status characters, so the values start at 0 and 17. Other lengths
                    // are values placed end to end.
                    for (size_t at = 0; at < d.size(); at += s.dataLength == 34 ? 17 : 11)
                        EXPECT_TRUE(frame::isFixedPoint(d.data() + at)) << s.read << " " << d;
                }
            }
            if (s.write && served && s.engine != Engine::LimitData) {
                std::string data;
                // Writes a value sure to be accepted: the minimum, padded to five digits, so 100
                // becomes 00100. This needs a minimum that is not negative and has at most five
                // digits.
                if (s.engine == Engine::Integer)
                    data = std::string(5 - std::to_string(s.minimum).size(), '0') + std::to_string(s.minimum);
                else if (s.engine == Engine::Long)
                    data = "+0000000000";
                else {
                    // Exactly the 11 characters of the field with no room for a terminator, hence
                    // the explicit length in assign.
                    char text[11];
                    formatFixed(s.initial, text);
                    data.assign(text, 11);
                }
                EXPECT_EQ(c.exchange(request(s.write, target, data)), normalReply(s.write, "")) << s.write << target;
            }
        }
    }
}

// Writes the maximum to one target and the minimum to its neighbour, tries one step beyond each
// limit, then reads both back. This shows that the two targets are stored apart and that refused
// writes leave the value alone.
TEST(SimProtocol, StoresEverySettingPerTargetWithinItsLimits) {
    Controller c;
    for (const Setting &s : Catalogue::instance().settings()) {
        if (s.role != Role::Stored || !s.read || !s.write)
            continue;
        const char first = s.scope == Scope::Head ? '1' : s.scope == Scope::Output ? '3' : s.scope == Scope::Common ? '5' : '0';
        // Heads pair 1 with 2 and outputs 3 with 4. Common and system settings have a single
        // target, so both names mean the same one.
        const char second = s.scope == Scope::Head || s.scope == Scope::Output ? first + 1 : first;
        // Gives a value the fixed width of its engine: 42 becomes 00042 as an integer and
        // +0000000042 as a long. The length is passed explicitly because formatFixed is not relied
        // on to terminate the text.
        auto encode = [&](int64_t v) {
            char text[24];
            if (s.engine == Engine::Integer)
                std::snprintf(text, sizeof text, "%05lld", static_cast<long long>(v));
            else if (s.engine == Engine::Long)
                std::snprintf(text, sizeof text, "%c%010lld", v < 0 ? '-' : '+', static_cast<long long>(v < 0 ? -v : v));
            else
                formatFixed(v, text);
            return std::string(text, 11 - (s.engine == Engine::Integer ? 6 : 0));
        };
        ASSERT_EQ(c.exchange(request(s.write, first, encode(s.maximum))), normalReply(s.write, "")) << s.write;
        ASSERT_EQ(c.exchange(request(s.write, second, encode(s.minimum))), normalReply(s.write, "")) << s.write;
        // The value above the maximum must still fit its field. Beyond 99999 an integer needs a
        // sixth digit, and beyond 999.999999 a real needs a fourth digit before the point; such a
        // frame would fail for its format instead of its range.
        if (s.maximum < (s.engine == Engine::Integer ? 99999 : 999999999)) {
            EXPECT_EQ(c.exchange(request(s.write, first, encode(s.maximum + 1))), errorReply(ErrorCode::OutOfRange))
                << s.write;
        }
        // An integer minimum of 0 is skipped, since -1 cannot be written in a digits-only field.
        // Reals carry a sign and can go below zero.
        if (s.minimum > 0 || s.engine == Engine::Real) {
            EXPECT_EQ(c.exchange(request(s.write, first, encode(s.minimum - 1))), errorReply(ErrorCode::OutOfRange))
                << s.write;
        }
        // With a single target the second write replaced the maximum, so the minimum is what
        // remains.
        const int64_t firstHolds = first == second ? s.minimum : s.maximum;
        EXPECT_EQ(c.exchange(request(s.read, first)), normalReply(s.read, encode(firstHolds))) << s.read;
        EXPECT_EQ(c.exchange(request(s.read, second)), normalReply(s.read, encode(s.minimum))) << s.read;
    }
}

TEST(SimProtocol, TakesFramesSplitAnyhowAndSeveralAtOnce) {
    Controller c;
    const std::string both = request("WMM", '2', "00001", true) + request("RMM", '2', "", true);
    std::string out;
    // receive keeps a partial frame between calls and appends each reply to out, so single bytes
    // give the same result as one block.
    for (char ch : both)
        c.receive(reinterpret_cast<const uint8_t *>(&ch), 1, out);
    EXPECT_EQ(out, normalReply("WMM", "", true) + normalReply("RMM", "00001", true));
    // The rest of an abandoned frame does not spoil the next request.
    out.clear();
    const std::string resumed = "5**" + request("RMM", '2');
    c.receive(reinterpret_cast<const uint8_t *>(resumed.data()), resumed.size(), out);
    // The texts are 11 characters each and come back unchanged, although the second one is not a
    // number.
    EXPECT_EQ(out, normalReply("RMM", "00001"));
    // A limit-data write may carry CR inside its texts; its range gives its length.
    const std::string texts = "+001.000000ab\rdefghijk";
    out.clear();
    const std::string w = request("WHZ", '0', "0000100002" + texts, true) + request("RHZ", '0', "0000100002");
    c.receive(reinterpret_cast<const uint8_t *>(w.data()), w.size(), out);
    EXPECT_EQ(out, normalReply("WHZ", "", true) + normalReply("RHZ", texts));
}

TEST(SimProtocol, AnUnfinishedFrameIsForgottenWhenItsNextByteIsLate) {
    // fn() captures the clock's address, so the clock is declared first and outlives the
    // controller.
    ManualClock clock;
    Controller c(1, clock.fn());
    const std::string frame = request("WHZ", '0', "0000100002" + std::string(22, '7'));
    auto feed = [&](std::string_view bytes) {
        std::string out;
        c.receive(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), out);
        return out;
    };
    // Twenty bytes hold the header, the range and two text characters. The model already expects a
    // frame of 43 bytes and would swallow the next 11-byte request as texts.
    EXPECT_EQ(feed(std::string_view(frame).substr(0, 20)), "") << "its writer went away";
    // Six seconds in microseconds drop the partial frame; the four seconds further down do not.
    // The limit lies between the two.
    clock.now += 6000000;
    EXPECT_EQ(feed(request("RSP", '5')), normalReply("RSP", "00003")) << "the next request is not taken for its texts";
    EXPECT_EQ(feed(std::string_view(frame).substr(0, 20)), "");
    clock.now += 4000000;
    EXPECT_EQ(feed(std::string_view(frame).substr(20)), normalReply("WHZ", "")) << "a pause within the limit";
}

TEST(SimProtocol, RepliesNobodyReadsStopGrowingAtTheBacklogLimit) {
    ManualClock clock;
    Controller c(1, clock.fn());
    c.exchange(request("WBC", '5', "10000"));
    c.exchange(request("WBS", '0', "00001"));
    // Fills the buffer: 10000 points at 200 microseconds each, the initial sampling cycle.
    clock.now += 10000 * 200;
    // 2 kB of requests asking for 11 MB of replies, then a write.
    std::string flood;
    // Each reply would be 11 * 10000 + 10 = 110010 bytes.
    for (int i = 0; i < 100; ++i)
        flood += request("RLA", '3', "0000110000");
    flood += request("WMM", '1', "00001");
    std::string out;
    c.receive(reinterpret_cast<const uint8_t *>(flood.data()), flood.size(), out);
    EXPECT_LE(out.size(), Controller::kMaxReplyBacklog);
    // A reply to a write is ten bytes. It still arrives whole at the end, after larger replies
    // were left out.
    EXPECT_EQ(out.substr(out.size() - 10), normalReply("WMM", "")) << "whole replies only";
    EXPECT_EQ(c.exchange(request("RMM", '1')), normalReply("RMM", "00001")) << "the requests were carried out";
}

TEST(SimProtocol, InjectedFaultsShapeTheNextReplies) {
    Controller c;
    const std::string read = request("RSP", '5', "", true);
    const std::string good = normalReply("RSP", "00003", true);

    // Without a count a fault is used up by one reply, so the read that follows is answered
    // normally.
    c.injectFault({Fault::Kind::NoReply});
    EXPECT_EQ(c.exchange(request("WSP", '5', "00005")), "") << "carried out all the same";
    EXPECT_EQ(dataOf(c.exchange(request("RSP", '5'))), "00005");
    c.exchange(request("WSP", '5', "00003"));

    c.injectFault({Fault::Kind::CutReply, 6});
    EXPECT_EQ(c.exchange(read), good.substr(0, 6));
    // The third field is the number of replies affected.
    c.injectFault({Fault::Kind::WrongBcc, 0, 2});
    for (int i = 0; i < 2; ++i) {
        const std::string r = c.exchange(read);
        EXPECT_EQ(r.size(), good.size());
        EXPECT_NE(r, good);
        // The first 12 characters are the header, mnemonic and data; only the BCC may differ.
        EXPECT_EQ(r.substr(0, 12), good.substr(0, 12));
    }
    EXPECT_EQ(c.exchange(read), good) << "the fault lasted two replies";
    // A request without BCC gets 00 where ** would stand.
    c.injectFault({Fault::Kind::WrongBcc});
    EXPECT_EQ(c.exchange(request("RSP", '5')), "%EE$RSP0000300\r");

    c.injectFault({Fault::Kind::ErrorCode, 0x1F});
    EXPECT_EQ(c.exchange(request("WSP", '5', "00007")), "%EE!1F**\r");
    EXPECT_EQ(dataOf(c.exchange(request("RSP", '5'))), "00003") << "a refused request changes nothing";

    // A count of 0 keeps the fault until clearFaults. receive hands over the complete reply at
    // once and returns the delay, leaving the pacing to its caller.
    c.injectFault({Fault::Kind::SlowBytes, 50, 0});
    std::string out;
    EXPECT_EQ(c.receive(reinterpret_cast<const uint8_t *>(read.data()), read.size(), out), 50u);
    EXPECT_EQ(out, good);
    EXPECT_EQ(c.receive(reinterpret_cast<const uint8_t *>(read.data()), read.size(), out), 50u) << "until cleared";
    c.clearFaults();
    EXPECT_EQ(c.receive(reinterpret_cast<const uint8_t *>(read.data()), read.size(), out), 0u);
}

} // namespace
} // namespace zds4::sim
