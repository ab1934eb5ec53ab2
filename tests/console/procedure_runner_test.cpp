// The program around a waiting buffering procedure: it keeps painting, takes
// no input where it must not, and lets its window or itself be closed.

#include "event_wait.h"
#include "simulated_buffer.h"

#include "pages/procedure_runner.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <memory>

using namespace console_test;

namespace {

// The calls of a procedure whose controller never fills its buffer, each state
// read noted; everything else goes to the library.
struct EndlessBuffering {
    int polls = 0;
    std::function<void()> onPoll;

    BufferingProcedureCalls Calls() {
        BufferingProcedureCalls calls = BufferingProcedureCalls::Library();
        calls.bufferState = [this](ZDS4_HANDLE, uint32_t, uint32_t* state, bool) {
            ++polls;
            *state = 2;
            if (onPoll) {
                onPoll();
            }
            return 0u;
        };
        return calls;
    }
};

// A main window with a menu bar, a tool bar and one MDI child holding a view
// with the procedure's page in it.
struct Program {
    Program() {
        window = std::make_unique<QMainWindow>();
        exit = window->menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        window->addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("New"));
        auto* area = new QMdiArea;
        window->setCentralWidget(area);
        view = new QWidget;
        page = new QWidget(view);
        button = new QPushButton(QStringLiteral("Executes Buffering Procedure "), page);
        page->resize(300, 200);
        button->setGeometry(10, 10, 200, 40);
        child = area->addSubWindow(view);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->resize(400, 300);
        window->resize(640, 480);
        window->show();
        runner = new CProcedureRunner(page);
    }
    bool MenusEnabled() const {
        const auto menus = window->menuBar()->actions();
        return std::all_of(menus.begin(), menus.end(), [](QAction* menu) { return menu->isEnabled(); });
    }
    bool MenusDisabled() const {
        const auto menus = window->menuBar()->actions();
        return std::none_of(menus.begin(), menus.end(), [](QAction* menu) { return menu->isEnabled(); });
    }
    bool Still() const {
        return !view->isEnabled() && MenusDisabled() &&
               !window->findChild<QToolBar*>()->isEnabled() && QApplication::overrideCursor() &&
               QApplication::overrideCursor()->shape() == Qt::WaitCursor && CProcedureRunner::AnyRunning();
    }
    bool Free() const {
        return !QApplication::overrideCursor() && !CProcedureRunner::AnyRunning() &&
               (!child || (view->isEnabled() && MenusEnabled()));
    }

    std::unique_ptr<QMainWindow> window;
    QPointer<QMdiSubWindow> child;
    QWidget* view;
    QWidget* page;
    QPushButton* button;
    QAction* exit;
    CProcedureRunner* runner;
};

}  // namespace

class ProcedureRunnerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        m_handle = OpenSimulated("SIM00001", 1);
        QVERIFY(m_handle);
        CProcedureRunner::SetPollIntervalForTesting(std::chrono::milliseconds(50));
        CProcedureRunner::SetCallsForTesting([this] { return m_buffering.Calls(); });
    }
    void cleanupTestCase() {
        CProcedureRunner::SetCallsForTesting({});
        CProcedureRunner::SetPollIntervalForTesting(std::chrono::milliseconds(0));
        QCOMPARE(ZDS4_Close(m_handle), 0u);
    }
    void init() { m_buffering = {}; }
    void cleanup() {
        uint32_t stop = 0;
        QCOMPARE(ZDS4_ExecBuffering(m_handle, ZDS4_WRITE, &stop, false), 0u);
        QVERIFY(!CProcedureRunner::AnyRunning());
    }

    // Between two polls the window repaints, with the wait cursor up, the
    // window's content and the menus disabled, and no second procedure.
    void keepsPaintingButTakesNoInputWhileWaiting() {
        Program program;
        QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
        int paintsAfterPoll = -1;
        struct PaintCounter : QObject {
            int* count;
            explicit PaintCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint && *count >= 0) {
                    ++*count;
                }
                return false;
            }
        } counter(&paintsAfterPoll);
        program.button->installEventFilter(&counter);
        int paintsBetweenFirstTwoPolls = -1;
        m_buffering.onPoll = [&] {
            if (m_buffering.polls == 1) {
                paintsAfterPoll = 0;
                program.button->update();  // something to paint while the procedure waits
            } else if (m_buffering.polls == 2) {
                paintsBetweenFirstTwoPolls = paintsAfterPoll;
            }
        };
        QSignalSpy gate(CProcedureRunner::Gate(), &CProcedureGate::RunningChanged);
        QVERIFY(program.runner->Run(m_handle));
        QCOMPARE(gate.size(), 1);
        QCOMPARE(gate.at(0).at(0).toBool(), true);
        QVERIFY(program.Still());
        QVERIFY(!program.runner->Run(m_handle));  // one procedure at a time
        QTRY_VERIFY_WITH_TIMEOUT(m_buffering.polls >= 2, kEventMs);
        QVERIFY2(paintsBetweenFirstTwoPolls > 0, "no paint between the first two polls");
        QVERIFY(program.Still());

        // Input is refused where it is disabled.
        QSignalSpy clicked(program.button, &QPushButton::clicked);
        QTest::mouseClick(program.button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);

        // The menus' commands wait, shortcuts included; a maximised window keeps
        // its buttons in the menu bar, usable.
        QSignalSpy exits(program.exit, &QAction::triggered);
        QTest::keyClick(program.window.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(exits.size(), 0);
        program.child->showMaximized();
        QTest::qWait(10);
        QWidget* corner = program.window->menuBar()->cornerWidget(Qt::TopRightCorner);
        QVERIFY(corner && corner->isVisible() && corner->isEnabled());
        QVERIFY(program.window->menuBar()->isEnabled());

        QSignalSpy failed(program.runner, &CProcedureRunner::Failed);
        QSignalSpy completed(program.runner, &CProcedureRunner::Completed);
        program.child->close();  // the Controller window goes
        const int polls = m_buffering.polls;
        QTest::qWait(200);
        QCOMPARE(m_buffering.polls, polls);
        QVERIFY(program.Free());
        QVERIFY(program.MenusEnabled());
        QTest::keyClick(program.window.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(exits.size(), 1);
        QCOMPARE(gate.size(), 2);
        QCOMPARE(gate.at(1).at(0).toBool(), false);
        QCOMPARE(failed.size() + completed.size(), 0);  // nothing to report to a closed window
        uint32_t running = 0;
        QCOMPARE(ZDS4_ExecBuffering(m_handle, ZDS4_READ, &running, false), 0u);
        QCOMPARE(running, 1u);  // left as it was
    }

    // Closing the program, or its window going without a close, ends the wait too.
    void endsWithTheProgram_data() {
        QTest::addColumn<bool>("close");
        QTest::newRow("main window closed") << true;
        QTest::newRow("main window destroyed") << false;
    }
    void endsWithTheProgram() {
        QFETCH(bool, close);
        auto program = std::make_unique<Program>();
        QVERIFY(program->runner->Run(m_handle));
        QTRY_VERIFY_WITH_TIMEOUT(m_buffering.polls >= 1, kEventMs);
        if (close) {
            QVERIFY(program->window->close());
            QVERIFY(program->Free());
        }
        program.reset();
        const int polls = m_buffering.polls;
        QTest::qWait(200);
        QCOMPARE(m_buffering.polls, polls);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!CProcedureRunner::AnyRunning());
    }

    // A cycle that completes or fails gives the program back and says so.
    void reportsTheEndAndGivesTheProgramBack() {
        Program program;
        QSignalSpy completed(program.runner, &CProcedureRunner::Completed);
        QSignalSpy failed(program.runner, &CProcedureRunner::Failed);
        QVERIFY(program.runner->Run(nullptr));  // no such device: the first write fails
        QCOMPARE(failed.size(), 1);
        QVERIFY(program.Free());

        // The library itself, at 20 us a sample: full at the first poll.
        uint32_t fastest = 0;
        QCOMPARE(ZDS4_CmnSamplingCycle(m_handle, ZDS4_WRITE, &fastest, false), 0u);
        CProcedureRunner::SetCallsForTesting({});
        QVERIFY(program.runner->Run(m_handle));
        QVERIFY(program.Still());
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, kEventMs);
        QVERIFY(program.Free());
        QVERIFY(completed.at(0).at(0).toString().startsWith(
            QStringLiteral("Result of Buffering procedure\r\n\r\nFinalDataPoint = 10000\r\n")));
        QCOMPARE(failed.size(), 1);
        CProcedureRunner::SetCallsForTesting([this] { return m_buffering.Calls(); });
    }

private:
    ZDS4_HANDLE m_handle = nullptr;
    EndlessBuffering m_buffering;
};

QTEST_MAIN(ProcedureRunnerTest)
#include "procedure_runner_test.moc"
