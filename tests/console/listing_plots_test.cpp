// Points read back from buffered-data listings: the parse of every form against
// what the simulated controller stored, the plot window and its series, the CSV
// file, and the context menu entries that lead to them.

#include "console_fixture.h"
#include "listing_texts.h"
#include "simulated_buffer.h"

#include "console_core/plot_decimation.h"
#include "pages/buffering_procedure.h"
#include "res/resource.h"
#include "results/plot_window.h"
#include "results/points_csv.h"
#include "results/text_doc.h"
#include "results/text_view.h"

#include <QChartView>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QValueAxis>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <set>

using namespace console_test;

namespace {

// Checks that points printed in a buffered-data listing can be read back, plotted and exported
// without loss. One simulated buffering cycle at the start supplies a real listing and the exact
// stored integers; texts read from the controller, written by hand or synthesised are then parsed
// and compared with known numbers. The window tests start a fresh application each time, open a
// listing in a result window and reach the plot or the CSV file through its context menu. Later
// tests rely on the controller still holding the points of that first cycle.
constexpr double kNaN = NAN;

// Points as the test expects them; NaN compares equal to NaN here.
using Points = std::vector<std::pair<uint32_t, double>>;

// Reduces parsed points to plain pairs in their original order, so they can be held against
// expected lists.
Points Pairs(const std::vector<ListingPoint>& points) {
    Points pairs;
    for (const ListingPoint& point : points) {
        pairs.emplace_back(point.number, point.value);
    }
    return pairs;
}

// The sizes are compared first because std::equal, given only the start of b, would read past a
// shorter one. Values must match exactly: a decimal of six places and its millionths divided by
// 1e6 both round to the same nearest double, so no tolerance is needed.
bool Same(const Points& a, const Points& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && (x.second == y.second || (std::isnan(x.second) && std::isnan(y.second)));
           });
}

// Text for failure messages only. With six decimals, points read "7:1.500000", and a gap prints as
// nan.
QString Describe(const Points& points) {
    QStringList items;
    for (const auto& [number, value] : points) {
        items << QStringLiteral("%1:%2").arg(number).arg(value, 0, 'f', 6);
    }
    return items.join(u' ');
}

// A rapid value text of millionths: sign, four integer digits, six decimals.
std::string RapidText(int64_t millionths) {
    char text[32]; // room for any long long, so the format cannot be cut
    // The sign is written on its own and the digits come from the absolute value. For -250 the
    // integer part is 0 and would lose the minus; this way the text is "-0000.000250".
    std::snprintf(text, sizeof text, "%c%04lld.%06lld", millionths < 0 ? '-' : '+',
                  static_cast<long long>(std::llabs(millionths) / 1000000),
                  static_cast<long long>(std::llabs(millionths) % 1000000));
    return text;
}

// A procedure listing of synthetic points: a slow wave with a fast ripple, in millionths.
QString SyntheticProcedureListing(uint32_t points, std::vector<int64_t>* millionths = nullptr) {
    std::string data;
    // Values are joined without separators, as the rapid form delivers them. Index i holds point i
    // + 1, in the text and in millionths alike.
    for (uint32_t i = 0; i < points; ++i) {
        // Rounding to whole millionths comes first, so the text and the returned integer describe
        // the same value. The extra 2 on every 5000th index makes spikes one point wide, which a
        // plot that merely sampled the data would lose. The sum stays below 5.4 in size, well
        // within four integer digits.
        const auto value = static_cast<int64_t>(std::llround(
            1e6 * (3 * std::sin(i / 2000.0) + 0.4 * std::sin(i * 1.7) + (i % 5000 == 0 ? 2 : 0))));
        data += RapidText(value);
        // Callers that need only the listing leave the vector out.
        if (millionths) {
            millionths->push_back(value);
        }
    }
    return Shown(ProcedureListing(points, data.data()));
}

// Passes a null document on as a null view, and also gives null when the document's first view is
// of another kind.
CTextView* ViewOf(CTextDoc* doc) { return doc ? qobject_cast<CTextView*>(doc->GetFirstView()) : nullptr; }

// Opens the view's context menu as a right click does and hands it to use before it closes.
void WithContextMenu(CTextView* view, const std::function<void(QMenu*)>& use) {
    // The timer has to be armed before the event is sent: it fires inside the menu's own event
    // loop, while sendEvent() below has not yet returned. Callers count on this, because their
    // callbacks write to local variables that are read as soon as this function returns. If no
    // popup is up, the callback is not run.
    QTimer::singleShot(0, [use] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu) {
            use(menu);
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view->viewport(), &event);
}

// Collects the entries without triggering one. An empty result can also mean that no menu
// appeared, so tests for a missing entry must check for that too.
QStringList EntryTexts(CTextView* view) {
    QStringList texts;
    WithContextMenu(view, [&texts](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                texts << action->text();
            }
        }
    });
    return texts;
}

// Triggers the entry of the context menu with this object name, after before(); false when it is not offered.
bool TriggerEntry(CTextView* view, const QString& name, const std::function<void()>& before = {}) {
    bool found = false;
    WithContextMenu(view, [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            // Matching goes by object name, so the visible wording can change without touching
            // these calls.
            if (action->objectName() == name) {
                found = true;
                // Triggering may open a modal dialog and block until it closes, so whatever
                // answers that dialog has to be queued beforehand.
                if (before) {
                    before();
                }
                action->trigger();
            }
        }
    });
    return found;
}

// Null when no child window is active or when the active one shows something other than a plot.
CPlotView* ActivePlot(const ConsoleRun& run) {
    CChildFrame* active = run.Frame()->MDIGetActive();
    return active ? qobject_cast<CPlotView*>(active->GetActiveView()) : nullptr;
}

// Every point the plot's series hold, run by run.
std::vector<std::vector<QPointF>> SeriesPoints(const CPlotView* plot) {
    // One inner list for each line series. A gap in the data ends a run, so the shape of the
    // result shows where the line is broken.
    std::vector<std::vector<QPointF>> runs;
    for (const QLineSeries* series : plot->Runs()) {
        const QList<QPointF> points = series->points();
        runs.emplace_back(points.begin(), points.end());
    }
    return runs;
}

// Five points, of which the third has the literal characters \x00 where a number belongs. It
// therefore reads as a gap, and a plot of this text has two runs: points 1 and 2, then 4 and 5.
const QString kSmallListing = QStringLiteral(
    "Result of ZDS4_GetBufferDataNormal\r\n\r\nParam\r\n\tHandle=0x1\r\n\tTopPoint=1\r\n\tEndPoint=5\r\n\r\n"
    "Result\r\n\tCode=0\r\n\t    Number, Data\r\n"
    "\t         1, \"+001.250000\"\r\n"
    "\t         2, \"-000.000250\"\r\n"
    "\t         3, \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\"\r\n"
    "\t         4, \"+012.345678\"\r\n"
    "\t         5, \"+000.000000\"\r\n");

}  // namespace

// Keeps two lifetimes apart: the controller, its listing and the stored values are set up once,
// while the application is started and torn down around every test function and data row. No test
// may start another buffering cycle, or the controller would no longer agree with m_stored.
class ListingPlotsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Sends standard paths to Qt's test locations, so a run does not touch the operator's own
        // files. It has to precede the first start of the application.
        QStandardPaths::setTestModeEnabled(true);
        QuietOffscreenWarnings();
        // A whole buffering cycle as the procedure page runs it, its waits shortened.
        m_handle = OpenSimulated("SIM00001");
        QVERIFY(m_handle);
        CBufferingProcedure procedure;
        procedure.SetPollInterval(std::chrono::milliseconds(50));
        QSignalSpy finished(&procedure, &CBufferingProcedure::Finished);
        QVERIFY(procedure.Start(m_handle));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.front().at(0).value<CBufferingProcedure::Outcome>(), CBufferingProcedure::Outcome::Ok);
        m_procedureListing = finished.front().at(1).toString();
        // What the controller stored, exactly, in millionths.
        std::vector<char> bytes(4 * CBufferingProcedure::kStoredPoints);
        BufferDataRequest request{1, CBufferingProcedure::kStoredPoints, 0, bytes.data()};
        QCOMPARE(ZDS4_GetBufferBinaryData(m_handle, 0, &request, false), 0u);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            // Goes through unsigned char because plain char may be signed, and a byte such as 0xc6
            // would then spread ones over the higher bits.
            const auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(bytes[i + k])); };
            // The most significant byte comes first: 00 0b c6 14 is 771604, that is 0.771604. Four
            // bytes of ff become -1 after the cast to a signed integer, or -0.000001.
            const uint32_t raw = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
            m_stored.push_back(static_cast<int32_t>(raw));
        }
        // Guards the comparisons that follow: with a constant signal, points read from the wrong
        // place would look right.
        QVERIFY(std::set<int32_t>(m_stored.begin(), m_stored.end()).size() > 100);
    }
    void cleanupTestCase() { QCOMPARE(ZDS4_Close(m_handle), 0u); }

    void init() { QVERIFY(m_run.Start()); }
    // The application goes first and its windows' deferred deletions are carried out after it, so
    // nothing of one run is left when the next init() creates another application.
    void cleanup() {
        m_run.app.reset();
        FlushDeletes();
    }

    // Each form, read from the controller and listed as the pages list it, reads back to the stored points.
    void everyFormReadsBackToTheStoredPoints_data() {
        // An int rather than the enum, so that -1 can stand for the listing made by the procedure.
        QTest::addColumn<int>("form");  // -1: the procedure listing
        QTest::addColumn<uint32_t>("top");
        QTest::addColumn<uint32_t>("end");
        // The ranges differ on purpose: one starts above 1, which shows that numbers follow the
        // top point and not the line count, and the binary one ends at the last stored point.
        QTest::newRow("normal") << int(BufferForm::Normal) << 3u << 250u;
        QTest::newRow("rapid") << int(BufferForm::Rapid) << 1u << 4000u;
        QTest::newRow("binary") << int(BufferForm::Binary) << 9990u << 10000u;
        QTest::newRow("procedure") << -1 << 1u << CBufferingProcedure::kStoredPoints;
    }
    void everyFormReadsBackToTheStoredPoints() {
        QFETCH(int, form);
        QFETCH(uint32_t, top);
        QFETCH(uint32_t, end);
        // The procedure row uses this text as it is; the other rows replace it with a fresh read
        // from the controller.
        QString listing = m_procedureListing;
        if (form >= 0) {
            const auto kind = static_cast<BufferForm>(form);
            // Both ends are included, so 3 to 250 is 248 points.
            std::vector<char> data(PointBytes(kind) * (end - top + 1));
            BufferDataRequest request{top, end, 0, data.data()};
            const int32_t absolute = 0;
            const uint32_t code =
                kind == BufferForm::Normal   ? ZDS4_GetBufferDataNormal(m_handle, 0, &request, false)
                : kind == BufferForm::Rapid  ? ZDS4_GetBufferDataRapid(m_handle, 0, &request, &absolute, true)
                                             : ZDS4_GetBufferBinaryData(m_handle, 0, &request, false);
            QCOMPARE(code, 0u);
            listing = Shown(BufferReadListing(kind, m_handle, top, end, 0, code, data.data()));
        }
        Points expected;
        for (uint32_t point = top; point <= end; ++point) {
            // Points count from 1 and the vector from 0.
            expected.emplace_back(point, m_stored[point - 1] / 1e6);
        }
        const std::optional<Listing> parsed = ParseListingPoints(listing);
        QVERIFY(parsed);
        QCOMPARE(FromLatin1(parsed->title), listing.section(QStringLiteral("\r\n"), 0, 0));
        QVERIFY2(Same(Pairs(parsed->points), expected), qPrintable(Describe(Pairs(parsed->points)).left(300)));
        // The same listing saved with other line ends, or as the edit holds it, reads the same.
        for (const QString& lineEnd : {QStringLiteral("\n"), QString(QChar::ParagraphSeparator)}) {
            // Works on a copy, because replace() changes the string it is called on and the second
            // pass needs the CR LF form again.
            const std::optional<Listing> again = ParseListingPoints(QString(listing).replace("\r\n", lineEnd));
            QVERIFY(again && Same(Pairs(again->points), expected));
        }
    }

    // Texts that are not listings of points, and point lines whose value is not a number.
    void readsGapsAndRefusesOtherTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("listing");
        QTest::addColumn<QString>("points");  // number:value pairs, "nan" for a gap
        // The column line at the end is what announces points. Rows add their own point lines
        // below it.
        const QString head = QStringLiteral("Result of ZDS4_GetBufferDataRapid\n\nParam\n\tHandle=0x1\n\tTopPoint=7\n"
                                            "\tEndPoint=9\n\tDiffSel=0\n\nResult\n\tCode=0\n\t    Number, Data\n");
        const QString binary = QStringLiteral("Result of ZDS4_GetBufferBinaryData\n\nResult\n\tCode=0\n"
                                              "\t    Number,              Binary,        Float\n");
        QTest::newRow("ordinary text") << "Hello\r\nworld\r\n" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("failed read") << "Result of ZDS4_GetBufferDataNormal\r\n\r\nResult\r\n\tCode=5\r\n" << false
                                     << "";
        // The title counts only on the first line of the text; here it comes second, so the whole
        // text is refused although a valid point line follows.
        QTest::newRow("title only, later")
            << "Notes\nResult of Buffering procedure\n\t    Number, Data\n\t 1, \"+1.0\"\n"
            << false << "";
        // A complete heading without a single point line is not a listing either.
        QTest::newRow("header, no points") << head << false << "";
        // A missing closing quote, dashes and a bare number all keep their point with a NaN value.
        // Dropping them would let the plot draw a line straight across the hole.
        QTest::newRow("gaps") << head + "\t         7, \"+0001.500000\"\n\t         8, \"+0001.5000\n"
                                        "\t         9, \"----\"\n\t        10\n\t        11, \"-0002.000000\"\n"
                              << true << "7:1.5 8:nan 9:nan 10:nan 11:-2";
        // "8x" is no point number, so its line is skipped and leaves no gap entry, unlike the
        // damaged values above. Spaces after the closing quote do no harm.
        QTest::newRow("other lines passed over")
            << head + "\t         7, \"+0001.500000\"\n\n  note\n\t 8x, \"+1.0\"\n\t  9, \"+0003.000000\"  \n"
            << true << "7:1.5 9:3";
        // The value is taken from the last column: point 4 has its four bytes but no decimal text
        // and still becomes a gap.
        QTest::newRow("binary") << binary + "\t         1, 0x00,0x0b,0xc6,0x14, +000.771604\n"
                                            "\t         2, 0xff,0xff,0xff,0xff, -000.000001\n"
                                            "\t         3, 0xff,0xff\n"
                                            "\t         4, 0x00,0x00,0x00,0x00, \n"
                                << true << "1:0.771604 2:-0.000001 3:nan 4:nan";
        // Accepted are an optional sign and digits, with digits on both sides of a dot if there is
        // one; exponents, "inf", a comma or a leading space make a gap. The number must fit 32
        // bits: 4294967296 is dropped with its line, 4294967295 is kept.
        QTest::newRow("values") << head + "\t1, \"12\"\n\t2, \"1.\"\n\t3, \".5\"\n\t4, \"1e5\"\n\t5, \"inf\"\n"
                                          "\t6, \"nan\"\n\t7, \"+\"\n\t8, \"\"\n\t9, \"1,5\"\n\t10, \" 1.5\"\n"
                                          "\t11, \"-0.25\"\n\t4294967296, \"1.0\"\n\t4294967295, \"1.0\"\n"
                                << true
                                << "1:12 2:nan 3:nan 4:nan 5:nan 6:nan 7:nan 8:nan 9:nan 10:nan 11:-0.25 4294967295:1";
    }
    void readsGapsAndRefusesOtherTexts() {
        QFETCH(QString, text);
        QFETCH(bool, listing);
        QFETCH(QString, points);
        const std::optional<Listing> parsed = ParseListingPoints(text);
        QCOMPARE(parsed.has_value(), listing);
        // Rows that are refused have no points to compare.
        if (!parsed) {
            return;
        }
        Points expected;
        for (const QString& pair : points.split(u' ')) {
            const QString value = pair.section(u':', 1);
            expected.emplace_back(pair.section(u':', 0, 0).toUInt(), value == "nan" ? kNaN : value.toDouble());
        }
        QVERIFY2(Same(Pairs(parsed->points), expected), qPrintable(Describe(Pairs(parsed->points))));
    }

    // Spreadsheets want a dot and CR LF whatever the operator's locale; a gap is an empty value.
    void csvOfASmallListing() {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        // Copied because the returned text belongs to the C library and a later setlocale() may
        // overwrite it.
        const std::string saved = previous ? previous : "C";
        // Gives null and changes nothing when the locale is not installed. The test still runs
        // then, with Qt's default locale set to German, and says so at the end.
        const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German));
        // Parsing takes place under the German locales too, so a decimal comma would show up in
        // the reading as well as in the writing.
        const std::optional<Listing> listing = ParseListingPoints(kSmallListing);
        QVERIFY(listing);
        const QByteArray csv = CsvOf(listing->points);
        // Qt's default becomes C and the C library gets its saved locale back ahead of QCOMPARE,
        // which leaves the function on a mismatch.
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, saved.c_str());
        // Padding is gone from the values: "+001.250000" is written as 1.25 and "+000.000000" as
        // 0. Point 3 keeps its line with nothing after the comma.
        QCOMPARE(csv, QByteArray("point,value\r\n1,1.25\r\n2,-0.00025\r\n3,\r\n4,12.345678\r\n5,0\r\n"));
        if (!german) {
            qInfo("de_DE.UTF-8 is not installed: the CSV was made under the C locale only");
        }
    }

    // The context menu saves the CSV through the file box, atomically, with the save failures' messages.
    void csvEntrySavesAtomically() {
        QTemporaryDir dir;
        CTextView* view = ViewOf(m_run.app->OpenResultWindow(kSmallListing));
        QVERIFY(view);
        // The file box answered with path.
        const auto answerWith = [](const QString& path) {
            return [path] {
                OnNextModal([path](QWidget* modal) {
                    if (auto* box = qobject_cast<QFileDialog*>(modal)) {
                        box->selectFile(path);
                        // Called by name through the meta-object because QFileDialog::accept() is
                        // protected.
                        QMetaObject::invokeMethod(box, "accept");
                    }
                });
            };
        };
        const QString path = dir.filePath(QStringLiteral("points.csv"));
        QVERIFY(TriggerEntry(view, QStringLiteral("csv"), answerWith(path)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The entry is triggered synchronously, so the file is complete once TriggerEntry() has
        // returned.
        QCOMPARE(file.readAll(), CsvOf(ParseListingPoints(kSmallListing)->points));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"points.csv"});  // no temporary left

        // The folder "missing" does not exist, so the second save fails and brings up a message
        // box. The hook has to be in place by then to answer it and keep its text.
        MessageBoxAnswer answer(QMessageBox::Ok);
        QVERIFY(
            TriggerEntry(view, QStringLiteral("csv"), answerWith(dir.filePath(QStringLiteral("missing/points.csv")))));
        QCOMPARE(answer.texts.size(), 1);
        // The message names the file without its folder. What follows the colon is left unchecked,
        // since it depends on the system.
        QVERIFY2(answer.texts.front().startsWith(QStringLiteral("Failed to save the file points.csv: ")),
                 qPrintable(answer.texts.front()));
    }

    void ordinaryResultWindowOffersNeitherEntry() {
        const QStringList listing = EntryTexts(ViewOf(m_run.app->OpenResultWindow(kSmallListing)));
        // First shows that a real listing does offer both entries, as the last two of its menu;
        // otherwise their absence below would prove little.
        QCOMPARE(listing.mid(listing.size() - 2), (QStringList{"Plot", "Save points as CSV…"}));
        for (const QString& text :
             {QStringLiteral("Hello\r\n"), QString(),
              QStringLiteral("Result of ZDS4_GetBufferDataNormal\r\n\r\nResult\r\n\tCode=6\r\n")}) {
            const QStringList entries = EntryTexts(ViewOf(m_run.app->OpenResultWindow(text)));
            // An empty list would mean that no menu opened, and the two checks for absence would
            // then pass for the wrong reason.
            QVERIFY(!entries.isEmpty());
            QVERIFY2(!entries.contains("Plot") && !entries.contains("Save points as CSV…"),
                     qPrintable(entries.join('|')));
        }
    }

    // "Plot" opens a window of the listing's points: gaps break the line, axes are labelled,
    // and the window is one of the Window menu's like any other.
    void plotShowsPointsWithGaps() {
        CTextView* view = ViewOf(m_run.app->OpenResultWindow(kSmallListing));
        QVERIFY(TriggerEntry(view, QStringLiteral("plot")));
        // Triggered a second time on purpose: it opens another window instead of bringing the
        // first one forward.
        QVERIFY(TriggerEntry(view, QStringLiteral("plot")));
        CPlotView* plot = ActivePlot(m_run);
        QVERIFY(plot);
        QCoreApplication::processEvents();
        QCOMPARE(m_run.Children().size(), size_t(4));  // the Controller, the Result and the two plots
        QCOMPARE(m_run.Frame()->MDIGetActive()->windowTitle(), "Plot of Result of ZDS4_GetBufferDataNormal");
        QCOMPARE(m_run.Frame()->CurrentMenuResource(), unsigned(IDR_RESULT_TYPE));
        QCOMPARE(plot->AxisX()->titleText(), "Point number");
        QCOMPARE(plot->AxisY()->titleText(), "Value");
        // Point 3 is the gap, so it appears in neither run and the line breaks there.
        const std::vector<std::vector<QPointF>> expected = {{{1, 1.25}, {2, -0.00025}}, {{4, 12.345678}, {5, 0}}};
        QCOMPARE(SeriesPoints(plot), expected);
        // The value axis leaves some room beyond the lowest and highest value, so the extremes do
        // not lie on the frame.
        QVERIFY(plot->AxisY()->min() < -0.00025 && plot->AxisY()->max() > 12.345678);

        // The readout names the point nearest to the cursor.
        QChartView* chart = plot->ChartView();
        const auto at = [chart](double x, double y) {
            // Goes from axis values to chart, scene and then viewport coordinates, because mouse
            // events are sent to the viewport.
            return chart->mapFromScene(chart->chart()->mapToScene(chart->chart()->mapToPosition(QPointF(x, y))));
        };
        // 3.8 lies nearest to point 4, and 2.9 below lies nearest to point 3. The second case
        // shows that a gap can still be picked although nothing is drawn there.
        QTest::mouseMove(chart->viewport(), at(3.8, 5));
        QCOMPARE(plot->CursorText(), "Point 4: 12.345678");
        QTest::mouseMove(chart->viewport(), at(2.9, 5));
        QCOMPARE(plot->CursorText(), "Point 3: not a number");

        // The Window menu lists the plots as any other window, and tiled side by side they share the area.
        QMenu* windowMenu = m_run.Frame()->menuBar()->actions().at(3)->menu();
        // The window list is filled in when the menu is about to show, so the signal is emitted by
        // hand instead of opening the menu.
        Q_EMIT windowMenu->aboutToShow();
        QStringList listed;
        // The first five actions are the menu's fixed part; the windows follow. The two plots have
        // the same title and differ only in their number.
        for (QAction* item : windowMenu->actions().mid(5)) {
            listed << item->text();
        }
        QCOMPARE(listed, (QStringList{"&1 Controller1", "&2 Result of ZDS4_GetBufferDataNormal",
                                      "&3 Plot of Result of ZDS4_GetBufferDataNormal",
                                      "&4 Plot of Result of ZDS4_GetBufferDataNormal"}));
        m_run.Command(ID_WINDOW_TILE_HORZ);
        const std::vector<CChildFrame*> children = m_run.Children();
        // Indexes 2 and 3 are the plots, which were opened after the Controller and the Result.
        QVERIFY(!children[2]->geometry().intersects(children[3]->geometry()));
    }

    // 99 999 points: the series keep each pixel column's lowest and highest value; zoomed in,
    // every point; the wheel, the keys and the reset button move the view.
    void manyPointsKeepTheirExtremesPerColumn() {
        std::vector<int64_t> millionths;
        const QString listing = SyntheticProcedureListing(99999, &millionths);
        CTextView* view = ViewOf(m_run.app->OpenResultWindow(listing));
        QVERIFY(TriggerEntry(view, QStringLiteral("plot")));
        CPlotView* plot = ActivePlot(m_run);
        QVERIFY(plot);
        // A large window gives the plot area well over 500 pixel columns, few enough against 99
        // 999 points that the series must be thinned.
        m_run.Frame()->MDIGetActive()->showMaximized();
        m_run.Frame()->resize(1200, 800);
        QCoreApplication::processEvents();
        QCOMPARE(plot->AxisX()->min(), 1.0);
        QCOMPARE(plot->AxisX()->max(), 99999.0);
        // Counted in device pixels, so a scaled screen has more columns than the width of the plot
        // area suggests.
        const int columns = static_cast<int>(plot->Chart()->plotArea().width() * plot->devicePixelRatioF());
        QVERIFY2(columns > 500, qPrintable(QString::number(columns)));

        const std::vector<std::vector<QPointF>> runs = SeriesPoints(plot);
        QCOMPARE(runs.size(), size_t(1));
        const std::vector<QPointF>& drawn = runs.front();
        // Two points a column, the lowest and the highest, with four more allowed for the ends.
        QVERIFY(drawn.size() <= 2 * size_t(columns) + 4);
        QVERIFY(std::is_sorted(drawn.begin(), drawn.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); }));
        // Per column, the lowest and highest value of the data and of what is drawn.
        const double width = (99999.0 - 1.0) / columns;
        // Columns are counted from number 0 and not from the left edge of the axis. With 1000
        // columns the width is 99.998, so point 99 falls in column 0, point 100 in column 1 and
        // point 99999 in column 1000. That last index is why the vectors below have one element
        // more than there are columns.
        const auto columnOf = [width](double number) { return size_t(std::floor(number / width)); };
        std::vector<std::pair<double, double>> data(size_t(columns) + 1, {INFINITY, -INFINITY});
        // Both tables start with the same infinite limits, so a column without points compares
        // equal.
        std::vector<std::pair<double, double>> kept = data;
        for (uint32_t i = 0; i < millionths.size(); ++i) {
            auto& [low, high] = data[columnOf(i + 1)];
            low = std::min(low, millionths[i] / 1e6);
            high = std::max(high, millionths[i] / 1e6);
        }
        for (QPointF point : drawn) {
            // A drawn point must be one of the data's own points and not an average: its x is the
            // point number, which leads back to the stored value.
            QCOMPARE(point.y(), millionths[size_t(point.x()) - 1] / 1e6);
            auto& [low, high] = kept[columnOf(point.x())];
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
        int missing = 0;
        for (size_t c = 0; c < data.size(); ++c) {
            // Counts the columns whose lowest or highest value was lost, a spike for instance. The
            // total should be 0.
            missing += data[c] != kept[c] ? 1 : 0;
        }
        QCOMPARE(missing, 0);

        // The wheel zooms the point axis around the cursor; zoomed in far enough, every point is drawn.
        QChartView* chart = plot->ChartView();
        const QPoint middle = chart->mapFromScene(
            chart->chart()->mapToScene(chart->chart()->mapToPosition(QPointF(50000, plot->AxisY()->min() + 1))));
        // An angle delta of 120 is one notch, so this is twenty notches in a single event.
        QWheelEvent wheel(middle, chart->viewport()->mapToGlobal(middle), {}, QPoint(0, 120 * 20), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(chart->viewport(), &wheel);
        const double from = plot->AxisX()->min(), to = plot->AxisX()->max();
        // Less than 2 % of 99998 leaves fewer than 2000 points in view, and point 50000, where the
        // cursor is, must still be among them.
        QVERIFY2(to - from < 99998 * 0.02 && from < 50000 && to > 50000,
                 qPrintable(QStringLiteral("%1 %2").arg(from).arg(to)));
        const std::vector<QPointF> near = SeriesPoints(plot).front();
        // One point beyond each edge is kept so that the line runs on to the border. With a lower
        // limit of 49100.4, ceil gives 49101 and the first point drawn is 49100.
        QCOMPARE(near.front().x(), std::ceil(from) - 1);
        QCOMPARE(near.back().x(), std::floor(to) + 1);
        // The count equals the span of numbers, so no point in between was left out.
        QCOMPARE(near.size(), size_t(near.back().x() - near.front().x() + 1));
        QCOMPARE(near[1].y(), millionths[size_t(near[1].x()) - 1] / 1e6);

        QTest::keyClick(chart, Qt::Key_Right);
        QVERIFY(plot->AxisX()->min() > from && plot->AxisX()->max() > to);
        // A middle drag to the right brings earlier points into view, keeping the span.
        const double span = plot->AxisX()->max() - plot->AxisX()->min(), before = plot->AxisX()->min();
        QTest::mousePress(chart->viewport(), Qt::MiddleButton, {}, middle);
        // Built by hand because a drag needs a move event that reports the middle button as held.
        QMouseEvent drag(QEvent::MouseMove, middle + QPoint(200, 0),
                         chart->viewport()->mapToGlobal(middle + QPoint(200, 0)), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(chart->viewport(), &drag);
        QTest::mouseRelease(chart->viewport(), Qt::MiddleButton, {}, middle + QPoint(200, 0));
        // 200 pixels are more than a tenth of a plot inside a frame 1200 pixels wide, so the view
        // must shift by more than a tenth of its span.
        QVERIFY2(plot->AxisX()->min() < before - span / 10, qPrintable(QString::number(plot->AxisX()->min())));
        // QCOMPARE allows doubles a tiny relative difference, which covers the rounding of these
        // subtractions.
        QCOMPARE(plot->AxisX()->max() - plot->AxisX()->min(), span);
        QTest::mouseClick(plot->findChild<QPushButton*>(QStringLiteral("reset")), Qt::LeftButton);
        QCOMPARE(plot->AxisX()->min(), 1.0);
        QCOMPARE(plot->AxisX()->max(), 99999.0);

        // A plot saves as the CSV of its points.
        QTemporaryDir dir;
        // The plot is the active window, so this is its document. The file must hold all the
        // points of the listing and not the thinned ones on screen.
        CDocument* doc = m_run.Frame()->MDIGetActive()->GetActiveDocument();
        QVERIFY(doc->DoSave(dir.filePath(QStringLiteral("plot.csv"))));
        QFile file(dir.filePath(QStringLiteral("plot.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), CsvOf(ParseListingPoints(listing)->points));
    }

    // The decimation alone: gaps inside a column stand apart, an isolated point stays visible.
    void decimationKeepsGapsApart() {
        std::vector<ListingPoint> points;
        for (uint32_t i = 1; i <= 100; ++i) {
            // Remainders of 7 make the expected values easy to work out: point 55 is 6, point 56
            // is 0.
            points.push_back({i, i == 50 ? kNaN : double(i % 7)});
        }
        // 10 columns over points 1 to 100, slices of 9.9 points from 0: points 50 to 59 hold the gap.
        const PlotRuns coarse = DecimatePoints(points, 1, 100, 10);
        QCOMPARE(coarse.ends.size(), size_t(3));
        const std::vector<QPointF> coarsePoints = QPointsOf(coarse);
        // ends holds the index just past each run, so the second run lies between ends[0] and
        // ends[1]. It comes from points 51 to 59, whose highest value is 6 at point 55 and lowest
        // 0 at point 56.
        const std::vector<QPointF> gapColumn(coarsePoints.begin() + long(coarse.ends[0]),
                                             coarsePoints.begin() + long(coarse.ends[1]));
        QCOMPARE(gapColumn, (std::vector<QPointF>{{55, 6}, {56, 0}}));
        // Zoomed in, a point between two gaps is a run of one; the neighbours outside the range are kept.
        points[47].value = kNaN;
        const PlotRuns fine = DecimatePoints(points, 45, 55, 100);
        // The runs are 44 to 47, then 49, then 51 to 56: lengths 4, 1 and 6, which end at 4, 5 and
        // 11. Points 44 and 56 lie just outside the range 45 to 55.
        QCOMPARE(fine.ends, (std::vector<size_t>{4, 5, 11}));
        QCOMPARE(QPointsOf(fine).front(), QPointF(44, 2));
        QCOMPARE(QPointsOf(fine)[4], QPointF(49, 0));
        QCOMPARE(QPointsOf(fine).back(), QPointF(56, 0));

        // A pan by a few columns draws the points both views share alike.
        std::vector<ListingPoint> wave;
        for (uint32_t i = 1; i <= 10000; ++i) {
            wave.push_back({i, std::sin(i * 0.37) + (i % 997 == 0 ? 3 : 0)});
        }
        // Slices are 20 points wide and the pan is 68, deliberately not a whole number of slices.
        // The same points are chosen only because slices are counted from 0; counted from the edge
        // of the view, they would shift and the line would flicker while panning.
        const double width = 2000.0 / 100, shift = 3.4 * width;
        // Compares only what lies well inside both views, since slices at the edges are cut
        // differently by each range.
        const auto inside = [](const PlotRuns& runs, double from, double to) {
            std::vector<QPointF> kept;
            const std::vector<QPointF> all = QPointsOf(runs);
            std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
                         [from, to](QPointF point) { return point.x() >= from && point.x() <= to; });
            return kept;
        };
        const std::vector<QPointF> before = inside(DecimatePoints(wave, 4000, 6000, 100), 4100, 5900);
        QCOMPARE(inside(DecimatePoints(wave, 4000 + shift, 6000 + shift, 100), 4100, 5900), before);
        // 4100 to 5900 covers 90 slices with at most two points each, so about 180 are expected.
        // The bounds exclude an empty result, which would match itself, and one that was not
        // thinned.
        QVERIFY(before.size() > 100 && before.size() < 200);
    }

    // A 10 000-point buffering cycle as the operator sees it; ZDS4_PLOT_SCREENSHOT=FILE keeps a picture.
    void bufferingCycleOpensAsAPlot() {
        CTextView* view = ViewOf(m_run.app->OpenResultWindow(m_procedureListing));
        QVERIFY(TriggerEntry(view, QStringLiteral("plot")));
        CPlotView* plot = ActivePlot(m_run);
        QVERIFY(plot);
        m_run.Frame()->resize(1100, 700);
        QCoreApplication::processEvents();
        QCOMPARE(plot->AxisX()->max(), double(CBufferingProcedure::kStoredPoints));
        // A complete cycle has no gaps, so a single run is drawn.
        QCOMPARE(SeriesPoints(plot).size(), size_t(1));
        // Without the variable this part is skipped and the test leaves no file. The name is read
        // in the system's own encoding.
        if (const QByteArray file = qgetenv("ZDS4_PLOT_SCREENSHOT"); !file.isEmpty()) {
            const QPoint inside = plot->ChartView()->viewport()->rect().center();
            // Puts the cursor over the plot so that the readout shows in the picture.
            QTest::mouseMove(plot->ChartView()->viewport(), inside);
            QTest::qWait(300);
            QVERIFY(m_run.Frame()->grab().save(QString::fromLocal8Bit(file)));
        }
    }

private:
    // Restarted by init() and emptied by cleanup(), so views and frames taken from it are valid
    // within one test only.
    ConsoleRun m_run;
    ZDS4_HANDLE m_handle = nullptr;
    QString m_procedureListing;
    // Millionths, with point n at index n - 1; filled once in initTestCase() and only read
    // afterwards.
    std::vector<int32_t> m_stored;
};

// Widgets need a full QApplication, which this macro creates before the fixture.
QTEST_MAIN(ListingPlotsTest)
#include "listing_plots_test.moc"
