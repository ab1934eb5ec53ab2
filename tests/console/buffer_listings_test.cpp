// Listings of the buffered-data reads, built from what the simulated controller uploads.

#include "simulated_buffer.h"

#include "listing_texts.h"

#include <QTest>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace console_test;

namespace {

// Checks the text listings made from buffered-data reads, without a window. Setup opens one
// simulated controller, stores twenty points and keeps each point's normal text, and the later
// listing tests build their expected lines from those texts. Reads go through the library calls,
// and their code and raw bytes are handed to the listing builder, whose output is compared line by
// line. The remaining tests feed hand-made bytes straight to the formatters, so they need no
// stored points.
constexpr uint32_t kStored = 20;

// A listing that ends in LF gives a final empty element, so "a\nb\n" becomes "a", "b" and "". The
// tests that count back from the end rely on this.
QStringList Lines(const std::string& listing) {
    return QString::fromStdString(listing).split(u'\n');
}

std::string HandleLine(ZDS4_HANDLE handle) {
    char line[40];
    std::snprintf(line, sizeof line, "\tHandle=%p", handle);
    return line;
}

// Rounds because the product with 1e6 may land just beside a whole number. "+000.771604" gives
// 771604.
int64_t Millionths(const std::string& text) { return std::llround(std::strtod(text.c_str(), nullptr) * 1e6); }

// The eleven-character value of every stored point, as the normal read delivers it.
std::vector<std::string> NormalTexts(ZDS4_HANDLE handle) {
    std::vector<char> data(11 * kStored);
    BufferDataRequest request{1, kStored, 0, data.data()};
    // A failed read gives an empty vector, which the size check in initTestCase turns into a test
    // failure.
    if (ZDS4_GetBufferDataNormal(handle, 0, &request, false) != 0) {
        return {};
    }
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < kStored; ++i) {
        // The values lie back to back, eleven characters each, so the length is given explicitly.
        // Point 2 starts at offset 11.
        texts.emplace_back(&data[11 * i], 11);
    }
    return texts;
}

}  // namespace

// The tests share one open handle and the texts read at setup. None of them writes to the
// controller after that, so they can run in any order.
class BufferListingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        m_handle = OpenSimulated("SIM00001");
        QVERIFY(m_handle);
        QVERIFY(BufferPoints(m_handle, kStored));
        m_texts = NormalTexts(m_handle);
        // Later tests index m_texts by point number without a bounds check, so all twenty texts
        // must be there first.
        QCOMPARE(m_texts.size(), size_t{kStored});
    }
    void cleanupTestCase() { QCOMPARE(ZDS4_Close(m_handle), 0u); }

    // Each form over points 3 to 5, its point lines rebuilt from the normal texts.
    void listsEachFormLineForLine_data() {
        // The form travels as an int, which spares the enum a metatype declaration, and is cast
        // back in the test.
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("diffSel");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("header");
        const QString points = QStringLiteral("\t    Number, Data");
        QTest::newRow("normal") << int(BufferForm::Normal) << 0 << "Result of ZDS4_GetBufferDataNormal" << points;
        QTest::newRow("rapid absolute") << int(BufferForm::Rapid) << 0 << "Result of ZDS4_GetBufferDataRapid" << points;
        QTest::newRow("rapid differences") << int(BufferForm::Rapid) << 1 << "Result of ZDS4_GetBufferDataRapid"
                                           << points;
        QTest::newRow("binary") << int(BufferForm::Binary) << 0 << "Result of ZDS4_GetBufferBinaryData"
                                << "\t    Number,              Binary,        Float";
    }
    void listsEachFormLineForLine() {
        QFETCH(int, form);
        QFETCH(int, diffSel);
        QFETCH(QString, title);
        QFETCH(QString, header);
        const auto kind = static_cast<BufferForm>(form);
        constexpr uint32_t top = 3, end = 5;
        std::vector<char> data(PointBytes(kind) * (end - top + 1));
        BufferDataRequest request{top, end, 0, data.data()};
        // A start value that is not a success code, so a form the switch does not handle fails the
        // comparison below.
        uint32_t code = 99;
        switch (kind) {
        case BufferForm::Normal: code = ZDS4_GetBufferDataNormal(m_handle, 0, &request, true); break;
        case BufferForm::Rapid: code = ZDS4_GetBufferDataRapid(m_handle, 0, &request, &diffSel, true); break;
        case BufferForm::Binary: code = ZDS4_GetBufferBinaryData(m_handle, 0, &request, true); break;
        }
        QCOMPARE(code, 0u);

        QStringList expected = {title, QString(), QStringLiteral("Param"), QString::fromStdString(HandleLine(m_handle)),
                                QStringLiteral("\tTopPoint=3"), QStringLiteral("\tEndPoint=5")};
        if (kind == BufferForm::Rapid) {
            expected << QStringLiteral("\tDiffSel=%1").arg(diffSel);
        }
        expected << QString() << QStringLiteral("Result") << QStringLiteral("\tCode=0") << header;
        for (uint32_t point = top; point <= end; ++point) {
            const std::string& text = m_texts[point - 1];
            std::string value;
            switch (kind) {
            case BufferForm::Normal:
                value = '"' + text + '"';
                break;
            case BufferForm::Rapid:
                if (diffSel == 0 || point == top) {
                    // The rapid form has one more integer digit than the normal one, so a zero
                    // goes in after the sign: "+000.771604" becomes "+0000.771604". With
                    // differences selected, the first point of the range is still absolute.
                    value = '"' + text.substr(0, 1) + '0' + text.substr(1) + '"';
                } else {
                    // The difference is to the point before. For point 4 it is m_texts[3] minus
                    // m_texts[2], taken in whole millionths so that no floating-point error
                    // enters.
                    const int64_t change = Millionths(text) - Millionths(m_texts[point - 2]);
                    char field[32]; // room for any long long, so the format cannot be cut
                    // The sign is written apart from the digits because a small negative change
                    // has a whole part of 0, which would lose it. A change of -1500 gives
                    // "-0000.001500".
                    std::snprintf(field, sizeof field, "%c%04lld.%06lld", change < 0 ? '-' : '+',
                                  static_cast<long long>(std::llabs(change) / 1000000),
                                  static_cast<long long>(std::llabs(change) % 1000000));
                    value = '"' + std::string(field) + '"';
                }
                break;
            case BufferForm::Binary: {
                // Going through int32_t to uint32_t gives the two's complement bits, so -1 becomes
                // 0xffffffff, and the shifts below then bring in zeros. The bytes are listed
                // highest first.
                const auto raw = static_cast<uint32_t>(static_cast<int32_t>(Millionths(text)));
                char bytes[32];
                std::snprintf(bytes, sizeof bytes, "0x%02x,0x%02x,0x%02x,0x%02x, ", raw >> 24, (raw >> 16) & 255,
                              (raw >> 8) & 255, raw & 255);
                value = bytes + text;
                break;
            }
            }
            // The number is right-aligned in ten columns. The value is appended after arg() has
            // run, so its text is never searched for place markers.
            expected << QStringLiteral("\t%1, ").arg(point, 10) + QString::fromStdString(value);
        }
        expected << QString();  // the last line ends with its LF

        const std::string listing = BufferReadListing(kind, m_handle, top, end, uint32_t(diffSel), code, data.data()).text;
        QCOMPARE(Lines(listing), expected);
        // The point line's own layout: a tab, nine blanks, the number, a comma and a blank.
        QVERIFY(listing.find("\n\t         3, ") != std::string::npos);
    }

    // A failing read lists its parameters and ends with its code line.
    void failingReadEndsWithItsCode_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<uint32_t>("top");
        QTest::addColumn<uint32_t>("end");
        QTest::newRow("normal past the highest point") << int(BufferForm::Normal) << 1u << 100000u;
        QTest::newRow("rapid end below top") << int(BufferForm::Rapid) << 5u << 4u;
        QTest::newRow("binary point 0") << int(BufferForm::Binary) << 0u << 3u;
    }
    void failingReadEndsWithItsCode() {
        QFETCH(int, form);
        QFETCH(uint32_t, top);
        QFETCH(uint32_t, end);
        const auto kind = static_cast<BufferForm>(form);
        // Room for eight points only, far less than the first row's range, so that read has to be
        // refused before any data is written.
        std::vector<char> untouched(PointBytes(kind) * 8, '\x5a');
        BufferDataRequest request{top, end, 0, untouched.data()};
        const int32_t absolute = 0;
        const uint32_t code = kind == BufferForm::Normal ? ZDS4_GetBufferDataNormal(m_handle, 0, &request, false)
                              : kind == BufferForm::Rapid ? ZDS4_GetBufferDataRapid(m_handle, 0, &request, &absolute, false)
                                                          : ZDS4_GetBufferBinaryData(m_handle, 0, &request, false);
        QCOMPARE(code, 5u);
        const QStringList lines = Lines(BufferReadListing(kind, m_handle, top, end, 0, code, untouched.data()).text);
        QCOMPARE(lines.constLast(), QString());
        // Counted from the end: the last element is the empty one after the final LF, then comes
        // the code line, then "Result". No header or point line may follow a failure.
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("\tCode=5"));
        QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("Result"));
        QVERIFY(!lines.join(u'\n').contains(QStringLiteral("Number")));
    }

    void binaryValueIsMillionthsSignedAndPadded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        // The length is passed because the first byte is zero and would otherwise end the string.
        // 0x000bc614 is 771604, shown as +000.771604.
        QTest::newRow("positive") << QByteArray("\x00\x0b\xc6\x14", 4) << "0x00,0x0b,0xc6,0x14, +000.771604";
        QTest::newRow("minus one") << QByteArray("\xff\xff\xff\xff", 4) << "0xff,0xff,0xff,0xff, -000.000001";
        QTest::newRow("zero") << QByteArray(4, '\0') << "0x00,0x00,0x00,0x00, +000.000000";
        // Eleven characters is a minimum width, not a limit: the extreme values take twelve and
        // must not be cut.
        QTest::newRow("lowest") << QByteArray("\x80\x00\x00\x00", 4) << "0x80,0x00,0x00,0x00, -2147.483648";
        QTest::newRow("highest") << QByteArray("\x7f\xff\xff\xff", 4) << "0x7f,0xff,0xff,0xff, +2147.483647";
    }
    void binaryValueIsMillionthsSignedAndPadded() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        // One point, numbered 7, with no controller involved: the listing is built from the four
        // bytes alone, and its only point line is the last but one element.
        const QStringList lines = Lines(BufferReadListing(BufferForm::Binary, nullptr, 7, 7, 0, 0, bytes.constData()).text);
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("\t         7, ") + line);
    }

    // The integer formatting gives the digits of "%+011.6f" of v x 0.000001 for every kind of value.
    void binaryValueMatchesTheRealFormat() {
        // The edges where the text changes shape: zero, the sign, the carry into the whole part at
        // 1000000, the step from eleven to twelve characters at 1000000000, and the lowest value,
        // whose negation does not fit in 32 bits.
        std::vector<int32_t> values = {0, 1, -1, 999999, -999999, 1000000, -1000000, 999999999, 1000000000,
                                       -1000000000, INT32_MAX, INT32_MIN, INT32_MIN + 1};
        uint32_t x = 12345;
        for (int i = 0; i < 20000; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
            // every run.
            x = x * 1664525u + 1013904223u;  // spread over the whole range
            values.push_back(static_cast<int32_t>(x));
            // Shifting by 0 to 30 bits adds values of every magnitude, down to between -2 and 1.
            // Unshifted ones are nearly all large.
            values.push_back(static_cast<int32_t>(x) >> (i % 31));
        }
        for (const int32_t v : values) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "%+011.6f", v * 0.000001);
            QCOMPARE(FormatBinaryValue(v), std::string(expected));
        }
    }

    void rapidRecordEscapesEveryByte_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("value") << QByteArray("+0012.345678") << QByteArray("+0012.345678");
        QTest::newRow("unfilled") << QByteArray(12, '\0') << QByteArray("\\x00").repeated(12);
        // Control bytes, the backslash, 0x7f and 0xff are escaped, while 0x80 and 0xfe pass
        // through unchanged.
        QTest::newRow("controls") << QByteArray("\n\r\\\x7f\xff\x1f\x80\xfe +9A", 12)
                                  << QByteArray("\\n\\r\\\\\\x7f\\xff\\x1f\x80\xfe +9A");
    }
    void rapidRecordEscapesEveryByte() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, shown);
        // The formatter gets a bare pointer and no length, so each row supplies a full record of
        // twelve bytes.
        QCOMPARE(QByteArray::fromStdString(FormatRapidRecord(text.constData())), shown);
    }

    void shownListingEndsLinesWithCrLf() {
        // Every LF gains a CR, the one on an empty line included, and an empty listing stays
        // empty.
        QCOMPARE(Shown("a\n\nb\n"), QStringLiteral("a\r\n\r\nb\r\n"));
        QCOMPARE(Shown(""), QString());
        // A byte above 127 that the escaping lets through keeps its code.
        QCOMPARE(Shown("\xe9\n"), QString(QChar(0xe9)) + QStringLiteral("\r\n"));
    }

private:
    ZDS4_HANDLE m_handle = nullptr;
    // Point n is at index n - 1.
    std::vector<std::string> m_texts;
};

// The listings are plain text, so a core application without a display is enough.
QTEST_GUILESS_MAIN(BufferListingsTest)
#include "buffer_listings_test.moc"
