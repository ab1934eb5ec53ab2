#include "protocol/frame_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace zds4::frame {
namespace {

std::string composed(std::string_view mnemonic, char target, std::string_view data, bool bcc) {
    Request r;
    compose(r, mnemonic, target, data, bcc);
    EXPECT_EQ(r.bytes[r.size], '\0') << "a NUL follows the frame";
    return std::string(r.bytes, r.size);
}

const uint8_t *bytes(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }

TEST(FrameCodec, ComposesTheWorkedExamples) {
    EXPECT_EQ(composed("RMM", '1', "", true), "%EE#RMM165\r");
    EXPECT_EQ(composed("WMM", '1', "00001", true), "%EE#WMM10000151\r");
    EXPECT_EQ(composed("RMM", '1', "", false), "%EE#RMM1**\r");
    EXPECT_EQ(composed("RMM", '1', "", true).size(), 11u);
    EXPECT_EQ(composed("WMM", '1', "00001", true).size(), 16u);
}

TEST(FrameCodec, WritesTheTrailerThatTheReplyCheckAccepts) {
    for (const bool bcc : {true, false}) {
        char reply[16] = "%EE$RMM00008";
        const size_t size = writeTrailer(reply, 12, bcc);
        ASSERT_EQ(size, replySize(5));
        EXPECT_EQ(std::string(reply, size), bcc ? "%EE$RMM000086B\r" : "%EE$RMM00008**\r");
        EXPECT_TRUE(verifyBcc(bytes(std::string(reply, size)), 5, bcc));
    }
}

TEST(FrameCodec, BccOfEmptyRangeIsZero) {
    char out[2];
    bccOf(nullptr, 0, out);
    EXPECT_EQ(std::string(out, 2), "00");
    const uint8_t high[] = {0xA5};
    bccOf(high, 1, out);
    EXPECT_EQ(std::string(out, 2), "A5");
}

TEST(FrameCodec, VerifiesReplyBcc) {
    struct Case {
        std::string reply;
        uint32_t dataLength;
        bool bcc;
        bool match;
    } cases[] = {
        {"%EE$RMM000086B\r", 5, true, true},
        {"%EE$RMM000086b\r", 5, true, false}, // lower-case digit
        {"%EE$RMM000086A\r", 5, true, false},
        {"%EE$RMM00008**\r", 5, true, false},  // "**" against the flag
        {"%EE$RMM00008**\r", 5, false, true},
        {"%EE$RMM000086B\r", 5, false, false}, // a BCC where "**" is due
        {"%EE$WMM56\r", 0, true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(verifyBcc(bytes(c.reply), c.dataLength, c.bcc), c.match) << c.reply << " bcc=" << c.bcc;
}

TEST(FrameCodec, ClassifiesReplies) {
    struct Case {
        std::string reply;
        ReplyClass expected;
    } cases[] = {
        {"%EE$RMM00001**\r", ReplyClass::Normal}, {"%EE!1F\r", ReplyClass::Error},
        {"%EE#RMM", ReplyClass::Invalid},          {"%EEx", ReplyClass::Invalid},
        {"#EE$", ReplyClass::Invalid},             {"%EE", ReplyClass::Invalid},
        {"", ReplyClass::Invalid},
    };
    for (const Case &c : cases)
        EXPECT_EQ(classify(bytes(c.reply), c.reply.size()), c.expected) << c.reply;
}

TEST(FrameCodec, ParsesControllerErrorCodes) {
    struct Case {
        std::string reply;
        int32_t code;
    } cases[] = {
        {"%EE!1F\r", 31}, {"%EE!1f\r", 31}, {"%EE!00\r", 0}, {"%EE!FF**\r", 255},
        {"%EE!G1\r", -1}, {"%EE!", -1},     {"%EE!1", -1},   {"%EE! 1\r", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseErrorCode(bytes(c.reply), c.reply.size()), c.code) << c.reply;
}

TEST(FrameCodec, ValueFieldChecks) {
    EXPECT_TRUE(isDigitField("01234", 5));
    EXPECT_TRUE(isDigitField("", 0));
    EXPECT_FALSE(isDigitField("0123 ", 5));
    EXPECT_FALSE(isDigitField("+1234", 5));
    EXPECT_TRUE(isDigitField("12x", 2)) << "only the named characters count";

    EXPECT_TRUE(isSigned10("+0000000001"));
    EXPECT_TRUE(isSigned10("-9999999999"));
    EXPECT_FALSE(isSigned10("+ 000000001")) << "blank in place of a leading zero";
    EXPECT_FALSE(isSigned10("00000000001"));
    EXPECT_FALSE(isSigned10("+000000000x"));

    EXPECT_TRUE(isFixedPoint("+123.456789"));
    EXPECT_TRUE(isFixedPoint("-000.000000"));
    EXPECT_FALSE(isFixedPoint("+12.3456789")) << "point at character 3";
    EXPECT_FALSE(isFixedPoint("0123.456789")) << "digit instead of sign";
    EXPECT_FALSE(isFixedPoint("+123.45678x"));
    EXPECT_FALSE(isFixedPoint("+123,456789"));
}

TEST(FrameCodec, RefusesDataThatDoesNotFit) {
    Request r;
    compose(r, "RMM", '1', std::string(Request::kMaxData + 1, '0'), true);
    EXPECT_EQ(r.size, 0u);
    compose(r, "WHZ", '0', std::string(32, '0'), true);
    EXPECT_EQ(r.size, 43u);
}

} // namespace
} // namespace zds4::frame
