// The call harness end to end: rows of every kind pressed on a Controller view
// against the in-process simulated controller, and what their fields show.

#include "pages_fixture.h"

#include "console_core/function_rows.h"

#include <QApplication>
#include <QRegularExpression>

#include <memory>

using namespace pages_test;

namespace {

// The sign is mandatory here: +001.234567 matches, 1.234567 does not. One sign, three digits, a
// point and six digits make 11 characters, the number of NULs expected below for an unfilled
// value.
const QRegularExpression kMeasureText(QStringLiteral("^[+-]\\d{3}\\.\\d{6}$"));

// Each NUL becomes the four visible characters backslash, x, 0, 0, so a count of 2 gives a text of
// eight characters, not two zero bytes.
QString EscapedNuls(int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("\\x00");
    }
    return text;
}

// What a fake command function saw of its call.
struct SeenCall {
    int calls = 0;
    // Sampled inside the call, because the cursor is expected to be gone again once the press
    // returns.
    bool waitCursor = false;
    intptr_t handle = 0;
    uint32_t command = 0;
    bool bcc = false;
};
// The fake is passed as a template argument and has no object to write to, so it records here.
// Clear it before each press, or the call count carries over.
SeenCall g_seen;

// Has the shape of a library command, so a row's press routine can be instantiated on it. It
// touches no device and does not write the command back.
uint32_t ZDS4_CALL FakeCommand(ZDS4_HANDLE handle, uint32_t* command, bool bcc) {
    ++g_seen.calls;
    // Qt returns null when no override cursor is set, hence the test before the shape is read.
    const QCursor* cursor = QApplication::overrideCursor();
    g_seen.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
    g_seen.handle = reinterpret_cast<intptr_t>(handle);
    g_seen.command = *command;
    g_seen.bcc = bcc;
    // Neither the 0 of a success nor the 5 of a refused value, so a 4 in the result field can only
    // have come from this return.
    return 4;
}

}  // namespace

// All slots but the one with the fake command share one view and one open device. Qt Test runs
// them in the order they are declared, and several leave handle fields empty or values changed, so
// a new slot that needs a handle must look at what earlier ones left on its page.
class PagesCallsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMainView> m_view;
    // The handle as field text, kept because the connection page later overwrites the fields that
    // held it, and the device must still be closed with it.
    QString m_handle;

    CMainView& View() { return *m_view; }
    void Set(int tab, int id, const QString& text) { Type(View(), tab, id, text); }
    QString Get(int tab, int id) { return Shown(View(), tab, id); }
    // The qualification is needed: inside the class the plain name finds this two-argument member
    // and hides the fixture's function.
    void Press(int tab, int id) { pages_test::Press(View(), tab, id); }

private Q_SLOTS:
    // Runs once before the other slots. Device 0 is opened, then button 1751 copies the handle to
    // the function pages, without which the calls there would have none.
    void initTestCase() {
        m_view = std::make_unique<CMainView>();
        m_view->show();
        Set(0, 1046, QStringLiteral("0"));
        Press(0, 1005);
        QCOMPARE(Get(0, 1048), QStringLiteral("0"));
        m_handle = Get(0, 1052);
        // 666 is what the handle field shows when an open stored nothing, so a non-empty field
        // alone would not prove an open device.
        QVERIFY(!m_handle.isEmpty() && m_handle != QStringLiteral("666"));
        Press(0, 1751);
        QCOMPARE(Get(1, 1103), m_handle);
    }

    // A write shows the value written, a read after it the controller's value,
    // not what the field holds; both through the handle the copy wrote.
    void settingRowsWriteThenRead() {
        // The numbers are control ids on the page given by tab. An index of 0 means the row has no
        // index field.
        struct Row {
            const char* kind;
            int tab, button, index, io, value, bcc, result, loaded;
            const char* typed;
            const char* shown;
        };
        // The shown text follows the parsed number, not the typing: -12.25 gains six decimals in
        // an R6 row, 2.5 three in an R3 row, and 1,5 is read only up to the comma, giving
        // 1.000000.
        const Row rows[] = {
            {"S", 1, 1096, 1104, 1105, 1106, 1146, 1107, 1108, "1", "1"},
            {"R6", 7, 1345, 1355, 1357, 1358, 1379, 1359, 1360, "-12.25", "-12.250000"},
            {"R6 comma", 2, 1147, 1162, 1164, 1165, 1186, 1166, 1167, "1,5", "1.000000"},
            {"R3", 8, 1382, 1394, 1395, 1396, 1413, 1397, 1398, "2.5", "2.500"},
            {"S4", 11, 1455, 0, 1467, 1468, 1491, 1469, 1470, "3", "3"},
            {"S4 long", 15, 1853, 0, 1855, 1856, 1857, 1858, 1859, "123456", "123456"},
            {"S on a buffering page", 16, 1050, 1602, 1603, 1604, 1620, 1605, 1606, "1", "1"},
        };
        for (const Row& r : rows) {
            if (r.index != 0) {
                Set(r.tab, r.index, QStringLiteral("1"));
            }
            Set(r.tab, r.bcc, QStringLiteral("1"));
            Set(r.tab, r.io, QStringLiteral("1"));
            Set(r.tab, r.value, QString::fromLatin1(r.typed));
            Press(r.tab, r.button);
            QVERIFY2(Get(r.tab, r.result) == QStringLiteral("0"), r.kind);
            QVERIFY2(Get(r.tab, r.loaded) == QString::fromLatin1(r.shown), r.kind);
            Set(r.tab, r.io, QStringLiteral("0"));
            // A 7 in the value field tells a real read from an echo: the first R6 row must still
            // load -12.250000, not 7.000000.
            Set(r.tab, r.value, QStringLiteral("7"));
            Set(r.tab, r.bcc, QString());
            Press(r.tab, r.button);
            QVERIFY2(Get(r.tab, r.result) == QStringLiteral("0"), r.kind);
            QVERIFY2(Get(r.tab, r.loaded) == QString::fromLatin1(r.shown), r.kind);
            // The read reports in its own field and must leave the input field alone.
            QCOMPARE(Get(r.tab, r.value), QStringLiteral("7"));
        }
    }

    // Code 5 is the refusal of a bad argument. The loaded field then shows the parsed input, such
    // as 10 or -3, although the controller did not take it.
    void failedWritesShowTheTypedValue() {
        // Out of range (sampling cycle 0 to 9), then head B+1 and an I/O that is neither.
        Set(11, 1467, QStringLiteral("1"));
        Set(11, 1468, QStringLiteral("10"));
        Press(11, 1455);
        QCOMPARE(Get(11, 1469), QStringLiteral("5"));
        QCOMPARE(Get(11, 1470), QStringLiteral("10"));
        Set(1, 1104, QStringLiteral("2"));
        Set(1, 1105, QStringLiteral("1"));
        Set(1, 1106, QStringLiteral("-3"));
        Press(1, 1096);
        QCOMPARE(Get(1, 1107), QStringLiteral("5"));
        QCOMPARE(Get(1, 1108), QStringLiteral("-3"));
        Set(6, 1254, QStringLiteral("0"));
        Set(6, 1255, QStringLiteral("2"));
        Set(6, 1256, QStringLiteral("1"));
        Press(6, 1244);
        QCOMPARE(Get(6, 1257), QStringLiteral("5"));
        Set(6, 1846, QString());  // no handle: the library's code for an unusable handle, the real typed value
        Set(6, 1847, QStringLiteral("0"));
        Set(6, 1848, QStringLiteral("1"));
        Set(6, 1849, QStringLiteral("0.5"));
        Press(6, 1845);
        // Only a non-zero code is required, as the exact one is not pinned down here.
        QVERIFY(Get(6, 1851) != QStringLiteral("0"));
        QCOMPARE(Get(6, 1852), QStringLiteral("0.500000"));
    }

    // Each getter is pressed with a good handle, then with an unusable one. Since 555 and
    // 777.777000 come back on failure, a success must show something else. The spoiled handle
    // fields are not restored; no later slot presses these buttons.
    void gettersShowTheValueOrTheirPreset() {
        Set(10, 1695, QStringLiteral("0"));
        Press(10, 1680);
        QCOMPARE(Get(10, 1696), QStringLiteral("0"));
        QVERIFY(Get(10, 1697) != QStringLiteral("555"));
        Set(9, 1691, QStringLiteral("1"));
        Press(9, 1678);
        QCOMPARE(Get(9, 1692), QStringLiteral("0"));
        // Six to ten decimals are accepted and a plus sign is not, unlike the measured texts of
        // the dual output records.
        QVERIFY2(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d{6,10}$")).match(Get(9, 1693)).hasMatch(),
                 qPrintable(Get(9, 1693)));
        QVERIFY(Get(9, 1693) != QStringLiteral("777.777000"));

        Set(10, 1694, QString());
        Press(10, 1680);
        QVERIFY(Get(10, 1696) != QStringLiteral("0"));
        QCOMPARE(Get(10, 1697), QStringLiteral("555"));
        Set(9, 1690, QStringLiteral("junk"));
        Press(9, 1678);
        QVERIFY(Get(9, 1692) != QStringLiteral("0"));
        QCOMPARE(Get(9, 1693), QStringLiteral("777.777000"));
        Set(16, 1014, QString());
        Press(16, 1015);
        QCOMPARE(Get(16, 1002), QStringLiteral("555"));
    }

    // Commands show only a result code and leave their Command field as typed.
    void commandRows() {
        struct Row {
            const char* kind;
            int tab, button, index, io, command, bcc, result;
            const char* typed;
        };
        const Row rows[] = {
            {"X", 2, 1059, 1653, 1654, 1655, 1663, 1070, "1"},
            {"XV", 8, 1658, 1664, 1665, 1666, 1675, 1667, "1"},
            {"X3", 13, 1608, 0, 0, 1624, 1649, 1626, "0"},
            {"X3 save", 13, 1621, 0, 0, 1055, 1661, 1652, "1"},
            {"X3 initialise", 13, 1616, 0, 0, 1647, 1659, 1648, "0"},
        };
        // Every row is pressed twice, first with a command it accepts, then with 99, which gives
        // code 5. The command field must be unchanged both times.
        for (const Row& r : rows) {
            if (r.index != 0) {
                Set(r.tab, r.index, QStringLiteral("0"));
                Set(r.tab, r.io, QStringLiteral("1"));
            }
            Set(r.tab, r.bcc, QStringLiteral("1"));
            Set(r.tab, r.command, QString::fromLatin1(r.typed));
            Press(r.tab, r.button);
            QVERIFY2(Get(r.tab, r.result) == QStringLiteral("0"), r.kind);
            QVERIFY2(Get(r.tab, r.command) == QString::fromLatin1(r.typed), r.kind);
            Set(r.tab, r.command, QStringLiteral("99"));
            Press(r.tab, r.button);
            QVERIFY2(Get(r.tab, r.result) == QStringLiteral("5"), r.kind);
            QVERIFY2(Get(r.tab, r.command) == QStringLiteral("99"), r.kind);
        }
        // Commands cannot be read.
        Set(2, 1654, QStringLiteral("0"));
        // The loop left 99 in this field. A valid command is put back so that the refusal below is
        // due to the I/O value 0 alone.
        Set(2, 1655, QStringLiteral("1"));
        Press(2, 1059);
        QCOMPARE(Get(2, 1070), QStringLiteral("5"));
    }

    void memoryCopyAndChange() {
        // Copy bank 3 to bank 2, then make bank 2 the active one and read it back.
        Set(13, 1632, QStringLiteral("3"));
        Set(13, 1634, QStringLiteral("2"));
        Set(13, 1630, QStringLiteral("1"));
        Set(13, 1650, QStringLiteral("1"));
        Press(13, 1610);
        QCOMPARE(Get(13, 1636), QStringLiteral("0"));
        // Bank 16 is refused as a source, while the target stays at the valid 2.
        Set(13, 1632, QStringLiteral("16"));
        Press(13, 1610);
        QCOMPARE(Get(13, 1636), QStringLiteral("5"));
        Set(13, 1640, QStringLiteral("1"));
        Set(13, 1642, QStringLiteral("2"));
        Press(13, 1613);
        QCOMPARE(Get(13, 1644), QStringLiteral("0"));
        Set(13, 1640, QStringLiteral("0"));
        // Emptied so that the 2 shown after the read has to come from the controller.
        Set(13, 1642, QString());
        Press(13, 1613);
        QCOMPARE(Get(13, 1644), QStringLiteral("0"));
        QCOMPARE(Get(13, 1645), QStringLiteral("2"));
        // Bank 0 is made active again, so that bank 2 does not stay in force for the slots that
        // follow. The I/O field must go back to 1 too, or the press would only read.
        Set(13, 1642, QStringLiteral("0"));
        Set(13, 1640, QStringLiteral("1"));
        Press(13, 1613);
    }

    // The first button yields two measured texts, the second two measured texts and twelve
    // single-character flags. Values move, so only their form is checked.
    void dualOutputRecordsAsText() {
        Set(12, 1764, QStringLiteral("1"));
        Press(12, 1726);
        QCOMPARE(Get(12, 1739), QStringLiteral("0"));
        QVERIFY2(kMeasureText.match(Get(12, 1740)).hasMatch(), qPrintable(Get(12, 1740)));
        QVERIFY2(kMeasureText.match(Get(12, 1006)).hasMatch(), qPrintable(Get(12, 1006)));
        Press(12, 1729);
        QCOMPARE(Get(12, 1742), QStringLiteral("0"));
        for (int id : {1743, 1755}) {
            QVERIFY2(kMeasureText.match(Get(12, id)).hasMatch(), qPrintable(Get(12, id)));
        }
        for (int id : {1744, 1746, 1749, 1752, 1753, 1754, 1756, 1757, 1758, 1759, 1760, 1761}) {
            QVERIFY2(Get(12, id) == QStringLiteral("0") || Get(12, id) == QStringLiteral("1"), qPrintable(Get(12, id)));
        }

        // A record the library did not fill shows its zero bytes escaped.
        Set(12, 1738, QString());
        Press(12, 1726);
        QVERIFY(Get(12, 1739) != QStringLiteral("0"));
        // Eleven bytes, the full width of a measured text, so the whole field is shown instead of
        // ending at the first zero byte.
        QCOMPARE(Get(12, 1740), EscapedNuls(11));
        QCOMPARE(Get(12, 1006), EscapedNuls(11));
        Set(12, 1741, QString());
        Press(12, 1729);
        QVERIFY(Get(12, 1742) != QStringLiteral("0"));
        QCOMPARE(Get(12, 1755), EscapedNuls(11));
        // A flag is a single byte, hence one escaped NUL.
        QCOMPARE(Get(12, 1761), EscapedNuls(1));
    }

    // Memory initialise and save hold the wait cursor over the call, also when it fails.
    void waitCursorOverTheCall() {
        // In the braces the first id is the handle field, followed by two unused places, then
        // command, BCC and result. Only the first row goes through the waiting routine.
        static constexpr FunctionRow rows[] = {
            {0, 1, "Waits.\nFakeCommand", &X3Wait<FakeCommand>, {10, 0, 0, 11, 12, 13, 0}},
            {45, 2, "Does not wait.\nFakeCommand", &X3<FakeCommand>, {20, 0, 0, 21, 22, 23, 0}},
        };
        PageTable table{"CTestPage", {300, 100}, LayoutFunctionRows(rows, {10, 80, 80, 140, 80, 240, 300}, "OUT")};
        CPage page(table, {}, nullptr);
        page.show();
        // The inputs probe the conversions: -5 must keep its sign, 300 must not be cut to a byte,
        // and 257 must give a true BCC. Further down 256 gives false although it is not zero, so
        // the BCC flag follows the low byte.
        page.Fields().SetText(10, "-5");
        page.Fields().SetText(11, "300");
        page.Fields().SetText(12, "257");
        g_seen = {};
        QTest::mouseClick(page.findChild<QAbstractButton*>(QStringLiteral("1")), Qt::LeftButton);
        QCOMPARE(g_seen.calls, 1);
        QVERIFY(g_seen.waitCursor);
        QCOMPARE(g_seen.handle, intptr_t{-5});
        QCOMPARE(g_seen.command, 300u);
        QVERIFY(g_seen.bcc);
        QCOMPARE(page.Fields().Text(13), std::string("4"));
        // The override must be taken off after the call, or the whole application would keep the
        // wait cursor.
        QVERIFY(!QApplication::overrideCursor());

        // A handle as wide as the platform's reaches the library whole.
        const intptr_t wide = sizeof(intptr_t) > 4 ? static_cast<intptr_t>(0x7123456789ABCDEFLL) : INT32_MIN;
        g_seen = {};
        // On a 64-bit platform the upper half of this value is not zero, so passing it through 32
        // bits anywhere would change it.
        page.Fields().SetText(20, std::to_string(static_cast<long long>(wide)));
        page.Fields().SetText(22, "256");
        QTest::mouseClick(page.findChild<QAbstractButton*>(QStringLiteral("2")), Qt::LeftButton);
        QCOMPARE(g_seen.calls, 1);
        QVERIFY(!g_seen.waitCursor);
        QVERIFY(!g_seen.bcc);
        QCOMPARE(g_seen.handle, wide);

        // A row can be built hidden and disabled, its controls with it.
        table.rows.back().hiddenAndDisabled = true;
        CPage hidden(table, {}, nullptr);
        // Needed for the checks below: Qt reports a child as not visible while its window is
        // unshown, which would hide the difference between the two rows.
        hidden.show();
        auto* button = hidden.findChild<QAbstractButton*>(QStringLiteral("2"));
        QVERIFY(!button->isVisible() && !button->isEnabled());
        QVERIFY(hidden.findChild<QAbstractButton*>(QStringLiteral("1"))->isVisible());
    }

    // The connection page, last: it ends with the device closed.
    void connectionPage() {
        Press(0, 1003);
        QCOMPARE(Get(0, 1026), QStringLiteral("0"));
        QCOMPARE(Get(0, 1054), QStringLiteral("1"));
        Set(0, 1075, QStringLiteral("0"));
        Press(0, 1041);
        QCOMPARE(Get(0, 1078), QStringLiteral("0"));
        QCOMPARE(Get(0, 1081), QStringLiteral("SIM00001"));
        Set(0, 1075, QStringLiteral("5"));
        Press(0, 1041);
        QVERIFY(Get(0, 1078) != QStringLiteral("0"));
        // The press before left the serial number here, so the preset must be written afresh for
        // each call.
        QCOMPARE(Get(0, 1081), QStringLiteral("<Init Value String>"));

        // Opening an open device fails before a handle is stored: 666, and the copy passes it on.
        Set(0, 1009, QStringLiteral("SIM00001"));
        Press(0, 1007);
        QVERIFY(Get(0, 1043) != QStringLiteral("0"));
        QCOMPARE(Get(0, 1021), QStringLiteral("666"));
        Press(0, 1748);
        QCOMPARE(Get(4, 1907), QStringLiteral("666"));
        QCOMPARE(Get(0, 1013), QStringLiteral("666"));
        Set(0, 1046, QStringLiteral("3"));
        Press(0, 1005);
        QVERIFY(Get(0, 1048) != QStringLiteral("0"));
        QCOMPARE(Get(0, 1052), QStringLiteral("666"));

        // The handle field now shows 666 after the failed opens, so the text saved at the start is
        // used. This call needs the device still open and so comes before the close.
        Set(0, 1058, m_handle);
        Press(0, 1012);
        QCOMPARE(Get(0, 1062), QStringLiteral("0"));
        // The copy above put 666 into this field; closing needs the real handle.
        Set(0, 1013, m_handle);
        Press(0, 1011);
        QCOMPARE(Get(0, 1065), QStringLiteral("0"));
        // A second close of the same handle must fail, which shows that the first one took effect.
        Press(0, 1011);
        QVERIFY(Get(0, 1065) != QStringLiteral("0"));

        // Closed, it opens again by its serial number.
        Press(0, 1007);
        QCOMPARE(Get(0, 1043), QStringLiteral("0"));
        // Reopening yields a handle of its own, which is taken from the field, not from the saved
        // text, and closed so that no device stays open.
        Set(0, 1013, Get(0, 1021));
        Press(0, 1011);
        QCOMPARE(Get(0, 1065), QStringLiteral("0"));
    }
};

// Written out so that the simulated controller is chosen before the application and any view
// exist. The exit code is the result of qExec, which is non-zero when a test fails.
int main(int argc, char** argv) {
    UseSimulatedController();
    QApplication app(argc, argv);
    PagesCallsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pages_calls_test.moc"
