// Pages "Buffering No. 3" and "Buffering Procedure" in a running console,
// against the simulated controller.

#include "event_wait.h"
#include "console_fixture.h"
#include "listing_texts.h"
#include "simulated_buffer.h"

#include "console_core/field_conversions.h"
#include "pages/main_view.h"
#include "pages/page_builder.h"
#include "pages/procedure_runner.h"
#include "pages/tab_control.h"
#include "res/resource.h"
#include "results/text_doc.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace console_test;

namespace {

constexpr int kBufferingPage3 = 17;
constexpr int kProcedurePage = 18;
constexpr uint32_t kStored = 20;

// The ids of a read row: Handle, OUT, Top point, End point, BCC, Difference
// selection, button, Result code, Loaded data, "Displays Window.".
struct RowIds {
    int handle, out, top, end, bcc, diffSel, button, result, loaded, display;
};
constexpr RowIds kNormal{1029, 1028, 1145, 1154, 1769, 0, 1025, 1033, 1042, 1745};
constexpr RowIds kRapid{1051, 1045, 1148, 1157, 1770, 1772, 1039, 1047, 1064, 1747};
constexpr RowIds kBinary{1053, 1024, 1151, 1160, 1771, 0, 1019, 1035, 1067, 1750};

QString TextOf(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        return line->text();
    }
    auto* text = qobject_cast<QPlainTextEdit*>(field);
    return text ? text->toPlainText() : QStringLiteral("<no field>");
}

bool MenusEnabled(QMenuBar* bar) {
    const auto menus = bar->actions();
    return !menus.isEmpty() && std::all_of(menus.begin(), menus.end(), [](QAction* menu) { return menu->isEnabled(); });
}

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

void Type(QWidget* field, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(text);
    }
}

}  // namespace

class BufferedDataPagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QuietOffscreenWarnings();
        m_handle = OpenSimulated("SIM00001");
        QVERIFY(m_handle);
        QVERIFY(BufferPoints(m_handle, kStored));
    }
    void cleanupTestCase() { QCOMPARE(ZDS4_Close(m_handle), 0u); }

    void init() {
        QVERIFY(m_run.Start());
        QCOMPARE(m_run.Children().size(), size_t(1));
        m_view = m_run.Children().front()->findChild<CMainView*>();
        QVERIFY(m_view);
        m_view->CopyHandleToAllPages(HandleText(reinterpret_cast<intptr_t>(m_handle)));
    }
    void cleanup() {
        CProcedureRunner::SetCallsForTesting({});
        CProcedureRunner::SetPollIntervalForTesting(std::chrono::milliseconds(0));
        m_run.app.reset();
        FlushDeletes();
        QVERIFY(!CProcedureRunner::AnyRunning());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A press reads the typed range with the row's function and shows its
    // code and listing; the listing matches the library's own answer.
    void readRowsShowTheirCodeAndListing_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("diffSel");
        QTest::addColumn<uint32_t>("code");
        QTest::newRow("normal 3 to 5") << int(BufferForm::Normal) << "3" << "5" << "" << 0u;
        QTest::newRow("rapid absolute") << int(BufferForm::Rapid) << "2" << "20" << "0" << 0u;
        QTest::newRow("rapid differences") << int(BufferForm::Rapid) << "2" << "20" << "1" << 0u;
        QTest::newRow("binary") << int(BufferForm::Binary) << "1" << "4" << "" << 0u;
        QTest::newRow("normal beyond the highest point") << int(BufferForm::Normal) << "1" << "100000" << "" << 5u;
        QTest::newRow("rapid end below top") << int(BufferForm::Rapid) << "5" << "4" << "0" << 5u;
        // A typed range of four billion points is refused by the library, not allocated.
        QTest::newRow("normal from -1") << int(BufferForm::Normal) << "1" << "-1" << "" << 5u;
    }
    void readRowsShowTheirCodeAndListing() {
        QFETCH(int, form);
        QFETCH(QString, top);
        QFETCH(QString, end);
        QFETCH(QString, diffSel);
        QFETCH(uint32_t, code);
        const auto kind = static_cast<BufferForm>(form);
        const RowIds& ids = kind == BufferForm::Normal ? kNormal : kind == BufferForm::Rapid ? kRapid : kBinary;
        if (kind == BufferForm::Binary) {
            // Hidden and disabled as its template has it; enabled here to reach its handler.
            QWidget* box = m_view->Control(kBufferingPage3, ids.button)->parentWidget();
            box->setEnabled(true);
            for (QWidget* control : box->findChildren<QWidget*>()) {
                control->setEnabled(true);
            }
        }
        auto control = [&](int id) { return m_view->Control(kBufferingPage3, id); };
        Type(control(ids.out), QStringLiteral("0"));
        Type(control(ids.top), top);
        Type(control(ids.end), end);
        Type(control(ids.bcc), QStringLiteral("1"));
        if (ids.diffSel) {
            Type(control(ids.diffSel), diffSel);
        }
        qobject_cast<QPushButton*>(control(ids.button))->click();
        QCOMPARE(TextOf(control(ids.result)), QString::number(code));

        // The same read made here, listed by the same rules.
        const uint32_t first = ReadDialogInt(ToLatin1(top)), last = ReadDialogInt(ToLatin1(end));
        std::vector<char> data(code == 0 ? PointBytes(kind) * (last - first + 1) : 0);
        BufferDataRequest request{first, last, 0, data.data()};
        const int32_t selection = ReadDialogInt(ToLatin1(diffSel));
        const uint32_t expected = kind == BufferForm::Normal ? ZDS4_GetBufferDataNormal(m_handle, 0, &request, true)
                                  : kind == BufferForm::Rapid
                                      ? ZDS4_GetBufferDataRapid(m_handle, 0, &request, &selection, true)
                                      : ZDS4_GetBufferBinaryData(m_handle, 0, &request, true);
        QCOMPARE(expected, code);
        const QString listing = Shown(
            BufferReadListing(kind, m_handle, first, last, uint32_t(selection), code, data.data()));
        // The field holds the listing; its lines as they were built.
        QCOMPARE(TextOf(control(ids.loaded)), QString(listing).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        if (code != 0) {
            QVERIFY(listing.endsWith(QStringLiteral("\r\nResult\r\n\tCode=%1\r\n").arg(code)));
        } else {
            QCOMPARE(listing.count(QStringLiteral("\r\n\t  ")), qsizetype(last - first + 1 + 1));  // header and points
        }

        // "Displays Window." opens the field's text, CR LF and all, titled by its first line.
        qobject_cast<QPushButton*>(control(ids.display))->click();
        QCOMPARE(m_run.Children().size(), size_t(2));
        const auto docs = m_run.app->ResultTemplate()->GetDocuments();
        QCOMPARE(int(docs.size()), 1);
        auto* doc = qobject_cast<CTextDoc*>(docs.front());
        QVERIFY(doc);
        QCOMPARE(doc->GetText(), listing);
        QCOMPARE(doc->GetTitle(), listing.left(listing.indexOf(u'\r')));
    }

    // A listing of 99999 points goes into its field and from there into a Result window without a stall.
    void longListingIsShownAndOpenedQuickly() {
        std::string data;
        for (uint32_t i = 0; i < kHighestBufferPoint; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%c%04u.%06u", i % 3 ? '+' : '-', i % 10000, (i * 7919u) % 1000000);
            data.append(text, 12);
        }
        QElapsedTimer timer;
        timer.start();
        const QString listing =
            Shown(BufferReadListing(BufferForm::Rapid, m_handle, 1, kHighestBufferPoint, 0, 0, data.data()));
        const qint64 buildMs = timer.restart();
        auto* field = qobject_cast<QPlainTextEdit*>(m_view->Control(kBufferingPage3, kRapid.loaded));
        field->setPlainText(listing);  // as the read row sets it
        QCoreApplication::processEvents();
        const qint64 fieldMs = timer.restart();
        qobject_cast<QPushButton*>(m_view->Control(kBufferingPage3, kRapid.display))->click();
        QCoreApplication::processEvents();
        const qint64 windowMs = timer.elapsed();
        qInfo("99999-point listing: built %lld ms, into its field %lld ms, Result window %lld ms", buildMs, fieldMs,
              windowMs);
        const auto docs = m_run.app->ResultTemplate()->GetDocuments();
        QCOMPARE(int(docs.size()), 1);
        QCOMPARE(qobject_cast<CTextDoc*>(docs.front())->GetText(), listing);
        // Generous bounds: sanitizer builds are several times slower than release.
        QVERIFY2(buildMs + fieldMs + windowMs < 15000, qPrintable(QString::number(buildMs + fieldMs + windowMs)));
    }

    // The binary row, its group box and labels included, is hidden and disabled.
    void binaryRowIsHiddenAndDisabled() {
        QWidget* page = m_view->Page(kBufferingPage3);
        QWidget* button = m_view->Control(kBufferingPage3, kBinary.button);
        QVERIFY(button);
        auto* box = qobject_cast<QGroupBox*>(button->parentWidget());
        QVERIFY(box);
        QVERIFY(box->isHidden() && !box->isEnabled());
        const QList<QWidget*> controls = box->findChildren<QWidget*>();
        QCOMPARE(box->findChildren<QLabel*>().size(), 7);  // one per field
        for (QWidget* control : controls) {
            QVERIFY2(!control->isVisibleTo(page) && !control->isEnabled(), qPrintable(control->objectName()));
        }
        for (const int id : {kBinary.handle, kBinary.out, kBinary.top, kBinary.end, kBinary.bcc, kBinary.result,
                             kBinary.loaded, kBinary.display}) {
            QVERIFY(controls.contains(m_view->Control(kBufferingPage3, id)));
        }
        // The other rows are there to use.
        for (const int id : {kNormal.button, kRapid.button, kRapid.diffSel}) {
            QVERIFY(m_view->Control(kBufferingPage3, id)->isVisibleTo(page));
            QVERIFY(m_view->Control(kBufferingPage3, id)->isEnabled());
        }
    }

    // Before any read the listing field is empty, and so is the window it opens.
    void displaysWindowBeforeAnyRead() {
        for (const int display : {kNormal.display, kRapid.display}) {
            qobject_cast<QPushButton*>(m_view->Control(kBufferingPage3, display))->click();
        }
        qobject_cast<QPushButton*>(m_view->Control(kProcedurePage, 1905))->click();
        QCOMPARE(m_run.Children().size(), size_t(4));
        for (CDocument* doc : m_run.app->ResultTemplate()->GetDocuments()) {
            QCOMPARE(qobject_cast<CTextDoc*>(doc)->GetText(), QString());
            QCOMPARE(doc->GetTitle(), QString());
        }
    }

    // The procedure from its button: the program held while it waits, then
    // the listing in its field, "Ok!", and the listing in a Result window.
    void procedureRunsFromItsButton() {
        uint32_t fast = 1;  // 50 us a sample: 10000 points by the first poll
        QCOMPARE(ZDS4_CmnSamplingCycle(m_handle, ZDS4_WRITE, &fast, false), 0u);
        // A second Controller window, through "New".
        OnNextModal([](QWidget* modal) {
            auto* list = modal ? modal->findChild<QListWidget*>() : nullptr;
            if (list && !list->findItems(QStringLiteral("Controller"), Qt::MatchExactly).isEmpty()) {
                list->setCurrentItem(list->findItems(QStringLiteral("Controller"), Qt::MatchExactly).front());
                static_cast<QDialog*>(modal)->accept();
            }
        });
        m_run.Command(ID_FILE_NEW);
        QCOMPARE(m_run.Children().size(), size_t(2));
        auto* other = m_run.Children().back()->findChild<CMainView*>();
        QVERIFY(other && other != m_view);
        auto* button = qobject_cast<QPushButton*>(m_view->Control(kProcedurePage, 1904));
        auto* otherButton = qobject_cast<QPushButton*>(other->Control(kProcedurePage, 1904));
        QVERIFY(otherButton->isEnabled());

        MessageBoxAnswer answer(QMessageBox::Ok);
        button->click();
        QVERIFY(CProcedureRunner::AnyRunning());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(!m_view->isEnabled() && !button->isEnabled());
        QVERIFY(!otherButton->isEnabled());  // nothing else starts a second procedure
        QVERIFY(other->isEnabled());         // but the other window still works
        QVERIFY(!MenusEnabled(m_run.Frame()->menuBar()));

        QTRY_COMPARE_WITH_TIMEOUT(answer.texts, QStringList{QStringLiteral("Ok!")}, kEventMs);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m_view->isEnabled() && button->isEnabled() && otherButton->isEnabled());
        QVERIFY(MenusEnabled(m_run.Frame()->menuBar()));
        const QString shown = TextOf(m_view->Control(kProcedurePage, 1906));
        QVERIFY(shown.startsWith(
            QStringLiteral("Result of Buffering procedure\n\nFinalDataPoint = 10000\n\n\t    Number, Data\n"
                           "\t         1, \"")));
        QCOMPARE(shown.count(u'\n'), 5 + 10000);

        qobject_cast<QPushButton*>(m_view->Control(kProcedurePage, 1905))->click();
        const auto docs = m_run.app->ResultTemplate()->GetDocuments();
        QCOMPARE(int(docs.size()), 1);
        QCOMPARE(docs.front()->GetTitle(), QStringLiteral("Result of Buffering procedure"));
        QCOMPARE(qobject_cast<CTextDoc*>(docs.front())->GetText(),
                 QString(shown).replace(u'\n', QStringLiteral("\r\n")));
    }

    // A failure says "Error!" and leaves the field with what it had.
    void procedureFailureLeavesTheField() {
        auto* listing = qobject_cast<QPlainTextEdit*>(m_view->Control(kProcedurePage, 1906));
        listing->setPlainText(QStringLiteral("earlier listing"));
        Type(m_view->Control(kProcedurePage, 1903), QString());  // handle 0: the first write fails
        MessageBoxAnswer answer(QMessageBox::Ok);
        qobject_cast<QPushButton*>(m_view->Control(kProcedurePage, 1904))->click();
        QCOMPARE(answer.texts, QStringList{QStringLiteral("Error!")});
        QCOMPARE(listing->toPlainText(), QStringLiteral("earlier listing"));
        QVERIFY(!CProcedureRunner::AnyRunning());
    }

    // Closing the Controller window or the program during the wait ends the
    // procedure: no further call, nothing to answer, the program given back.
    void closingEndsTheWait_data() {
        QTest::addColumn<bool>("program");
        QTest::newRow("Controller window") << false;
        QTest::newRow("program") << true;
    }
    void closingEndsTheWait() {
        QFETCH(bool, program);
        // The page on screen; each poll asks it to repaint, and the paints that
        // come before the next poll are counted.
        m_view->Tabs()->Select(kProcedurePage);
        QWidget* page = m_view->Page(kProcedurePage);
        QVERIFY(QTest::qWaitForWindowExposed(page->window()));
        PaintCounter paints;
        page->installEventFilter(&paints);
        int polls = 0;
        std::vector<int> paintsBeforePoll;
        CProcedureRunner::SetPollIntervalForTesting(std::chrono::milliseconds(20));
        CProcedureRunner::SetCallsForTesting([&] {
            BufferingProcedureCalls calls = BufferingProcedureCalls::Library();
            calls.bufferState = [&](ZDS4_HANDLE, uint32_t, uint32_t* state, bool) {
                ++polls;
                paintsBeforePoll.push_back(paints.count);
                page->update();
                *state = 2;  // never full
                return 0u;
            };
            return calls;
        });
        MessageBoxAnswer answer(QMessageBox::No);
        qobject_cast<QPushButton*>(m_view->Control(kProcedurePage, 1904))->click();
        QTRY_VERIFY_WITH_TIMEOUT(polls >= 3, kEventMs);
        // The maximised Controller window keeps its own buttons, in the menu bar's corner.
        QVERIFY(m_run.Children().front()->isMaximized());
        QWidget* corner = m_run.Frame()->menuBar()->cornerWidget(Qt::TopRightCorner);
        QVERIFY(corner && corner->isEnabled());
        QVERIFY(!MenusEnabled(m_run.Frame()->menuBar()));
        QVERIFY2(paintsBeforePoll[2] > paintsBeforePoll[1], "the page did not repaint between two polls");
        if (program) {
            QVERIFY(m_run.Frame()->close());
        } else {
            QVERIFY(m_run.Children().front()->close());
            QVERIFY(MenusEnabled(m_run.Frame()->menuBar()));
        }
        QVERIFY(!CProcedureRunner::AnyRunning());
        QVERIFY(!QApplication::overrideCursor());
        const int seen = polls;
        QTest::qWait(100);
        QCOMPARE(polls, seen);
        QCOMPARE(answer.texts, QStringList());
        uint32_t stop = 0;
        QCOMPARE(ZDS4_ExecBuffering(m_handle, ZDS4_READ, &stop, false), 0u);
        QCOMPARE(stop, 1u);  // buffering left running, as it was
        stop = 0;
        QCOMPARE(ZDS4_ExecBuffering(m_handle, ZDS4_WRITE, &stop, false), 0u);
    }

private:
    ConsoleRun m_run;
    CMainView* m_view = nullptr;
    ZDS4_HANDLE m_handle = nullptr;
};

QTEST_MAIN(BufferedDataPagesTest)
#include "buffered_data_pages_test.moc"
