// The pages' text routines and field conversions.

#include "console_core/field_conversions.h"
#include "console_core/text_routines.h"

#include <QTest>

#include <clocale>
#include <string>

// Most slots run a table of inputs through one routine and compare with the expected result. The
// first row that differs ends its slot, but the other slots still run.
class PagesTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatReal() {
        struct Case {
            double value;
            int decimals;
            const char* text;
        };
        // The decimals are a minimum, not a limit: 1.5 with 6 is padded to 1.500000, but 2.0001
        // with 3 keeps its fourth digit. Large values are written out without an exponent.
        const Case cases[] = {
            {1.5, 6, "1.500000"},          {0.1234567, 6, "0.1234567"}, {-2, 6, "-2.000000"},
            {777.777, 6, "777.777000"},    {1.5, 3, "1.500"},           {2.0001, 3, "2.0001"},
            {0.0, 6, "0.000000"},          {-0.5, 3, "-0.500"},         {123.4567891234, 6, "123.4567891234"},
            {1e20, 6, "100000000000000000000.000000"},
        };
        for (const Case& c : cases) {
            QCOMPARE(FormatReal(c.value, c.decimals), std::string(c.text));
        }
    }

    void formatRealIgnoresTheLocale() {
        // Copied into a string because a later setlocale call may overwrite the buffer it
        // returned.
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        // A null result means the locale was not changed, so the skip has nothing to restore.
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
            QSKIP("no German locale on this machine");
        }
        const std::string text = FormatReal(1.5, 6);
        const double value = ReadReal("2.25");
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the decimal comma in force for the slots that follow.
        std::setlocale(LC_NUMERIC, before.c_str());
        QCOMPARE(text, std::string("1.500000"));
        QCOMPARE(value, 2.25);
    }

    void appendEscapedByte() {
        struct Case {
            unsigned char byte;
            const char* text;
        };
        // Control bytes, the backslash, 127 and 255 are escaped, with short forms for line feed
        // and carriage return. Bytes 128 and 254 pass through unchanged.
        const Case cases[] = {
            {'\n', "\\n"}, {'\r', "\\r"},   {'\\', "\\\\"},  {0, "\\x00"},   {31, "\\x1f"}, {127, "\\x7f"},
            {255, "\\xff"}, {' ', " "},     {'~', "~"},      {'0', "0"},     {128, "\x80"}, {254, "\xfe"},
        };
        for (const Case& c : cases) {
            // The text starts non-empty to show that the routine appends and does not replace.
            std::string text = "a";
            AppendEscapedByte(text, c.byte);
            QCOMPARE(text, std::string("a") + c.text);
        }
    }

    void formatMeasureRecord() {
        QCOMPARE(FormatMeasureRecord("+012.345678"), std::string("+012.345678"));
        // Zero bytes are data here: reading must not stop at the first, so eleven of them give
        // eleven escapes, 44 characters.
        const char zeros[11] = {};
        std::string eleven;
        for (int i = 0; i < 11; ++i) {
            eleven += "\\x00";
        }
        QCOMPARE(FormatMeasureRecord(zeros), eleven);
        // Only 11 bytes are read, whatever follows.
        QCOMPARE(FormatMeasureRecord("-000.000001XYZ"), std::string("-000.000001"));
    }

    void integerFields() {
        struct Case {
            const char* text;
            int32_t value;
        };
        // Leading spaces and a minus are accepted, a plus is not, and reading stops at the first
        // character that is no digit. A value outside 32 bits gives 0 and is not clamped:
        // 2147483647 is kept, 2147483648 becomes 0.
        const Case cases[] = {
            {"", 0},           {"12", 12},    {"  -7", -7},         {"12abc", 12},           {"abc", 0},
            {"-", 0},          {"+5", 0},     {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", INT32_MIN},
            {"-2147483649", 0}, {" 0042 ", 42}, {"99999999999999999999", 0},
        };
        for (const Case& c : cases) {
            QCOMPARE(ReadDialogInt(c.text), c.value);
        }
    }

    void bccIsTheLowByte() {
        struct Case {
            const char* text;
            bool on;
        };
        // 257 is 0x101, whose low byte is 1, so the flag is on; 256 is 0x100 with low byte 0, so
        // it is off. Text without a number reads as 0.
        const Case cases[] = {{"1", true}, {"257", true}, {"-1", true},  {"0", false},
                              {"256", false}, {"", false},   {"x", false}, {"2", true}};
        for (const Case& c : cases) {
            QVERIFY2(ReadBccFlag(c.text) == c.on, c.text);
        }
    }

    void realFields() {
        struct Case {
            const char* text;
            double value;
        };
        // The longest valid start of the text counts: "1,5" stops at the comma, and "1e" drops the
        // exponent that has no digits. Unlike the integer fields, a plus is accepted. Hexadecimal
        // works too, so "-0x.8" is minus 8/16.
        const Case cases[] = {
            {"1,5", 1.0},    {"letters", 0.0}, {"", 0.0},       {"  -2.5", -2.5}, {"+3", 3.0},
            {"1e3", 1000.0}, {".5", 0.5},      {"7.25xyz", 7.25}, {"1e-999", 0.0}, {"- 1", 0.0},
            {"+-1", 0.0},    {"0x1A", 26.0},   {"-0x.8", -0.5},   {"0xg", 0.0},    {"1e", 1.0},
        };
        for (const Case& c : cases) {
            QVERIFY2(ReadReal(c.text) == c.value, c.text);
        }
        QVERIFY(std::isinf(ReadReal("1e999")));
        // Out of range without an exponent: too small is 0, too large infinite.
        QCOMPARE(ReadReal("0." + std::string(400, '0') + "1"), 0.0);
        QVERIFY(std::isinf(ReadReal(std::string(400, '9'))));
        // The digits alone make 1e400, beyond a double, but the exponent brings the value to
        // 1e-400, which rounds to 0. Range must be judged on the whole number.
        QCOMPARE(ReadReal("1" + std::string(400, '0') + "e-800"), 0.0);
    }

    void handlesKeepTheirWidth() {
        // The 64-bit value needs more than 32 bits, so any step through a 32-bit integer would
        // change it.
        const intptr_t wide = static_cast<intptr_t>(sizeof(intptr_t) > 4 ? 0x123456789ABCLL : 0x12345678);
        QCOMPARE(ReadHandleValue(HandleText(wide)), wide);
        QCOMPARE(ReadHandleValue(HandleText(-wide)), -wide);
        QCOMPARE(HandleText(666), std::string("666"));
        QCOMPARE(ReadHandleValue(""), intptr_t{0});
    }
};

// No application object is created, since these slots use neither widgets nor events.
QTEST_APPLESS_MAIN(PagesTextTest)
#include "pages_text_test.moc"
