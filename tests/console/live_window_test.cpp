// The Live window on the simulated controller, as an operator uses it: opened
// from the Display menu on a Controller window's handle, values changing,
// lamps and statistics readable by assistive technology, paused, zoomed,
// saved as CSV and closed.

#include "console_fixture.h"
#include "simulated_buffer.h"

#include "console_core/field_conversions.h"
#include "base/latin1.h"
#include "live/live_lamp.h"
#include "live/live_window.h"
#include "pages/main_view.h"
#include "res/resource.h"

#include <QAccessible>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

using namespace console_test;

namespace {

QString AccessibleValue(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(text) : QString();
}

// Waits until done() holds, at most five seconds (a loaded sanitizer build is slow).
template <class Done>
bool WaitFor(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000) {
        QTest::qWait(10);
    }
    return done();
}

}  // namespace

class LiveWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QuietOffscreenWarnings();
        qputenv("ZDS4_SIMULATOR", "1");
        qunsetenv("ZDS4_PORTS");
    }

    void init() {
        QVERIFY(m_run.Start());
        m_controller = m_run.Children().front()->findChild<CMainView*>();
        QVERIFY(m_controller);
    }
    void cleanup() {
        m_run.app.reset();
        FlushDeletes();
        if (m_handle) {
            QCOMPARE(ZDS4_Close(m_handle), 0u);
            m_handle = nullptr;
        }
    }

    // Without an open controller the command says so and opens nothing; with
    // one opened on the first page it opens a window on that handle.
    void opensOnTheControllerWindowsHandle() {
        QVERIFY(m_run.Enabled(ID_VIEW_LIVE));
        {
            MessageBoxAnswer answer(QMessageBox::Ok);
            m_run.Command(ID_VIEW_LIVE);
            QCOMPARE(answer.texts.size(), 1);
            QCOMPARE(m_run.Children().size(), size_t(1));
        }
        CLiveDoc* live = OpenLive();
        QVERIFY(live);
        QCOMPARE(m_run.Children().size(), size_t(2));
        QCOMPARE(m_run.Frame()->MDIGetActive()->GetActiveDocument(), live);
        QCOMPARE(m_run.Frame()->CurrentMenuResource(), unsigned(IDR_RESULT_TYPE));
        QVERIFY(m_run.Frame()->MDIGetActive()->windowTitle().startsWith(QStringLiteral("Live ")));
        // The command's prompt and accelerator.
        QAction* command = m_run.Frame()->CommandAction(ID_VIEW_LIVE);
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY(command->statusTip().startsWith(QStringLiteral("Watches both outputs")));
        // With no Controller window left there is nothing to watch.
        m_run.Children().front()->CloseWithoutAsking();
        FlushDeletes();
        QVERIFY(!m_run.Enabled(ID_VIEW_LIVE));
    }

    // The simulated signal moves: the values, the chart and the statistics
    // change; the limits are read; lamps and statistics have names and values.
    void showsChangingValuesLampsAndStatistics() {
        CLiveDoc* live = OpenLive();
        QVERIFY(live);
        CLiveView* view = View();
        view->findChild<QComboBox*>(QStringLiteral("Rate"))->setCurrentIndex(2);  // 100/s
        QCOMPARE(live->Rate(), 100u);
        auto* value = view->findChild<QLabel*>(QStringLiteral("OUT1 value"));
        QVERIFY(WaitFor([&] { return value->text() != QStringLiteral("-"); }));
        const QString first = value->text();
        QVERIFY(WaitFor([&] { return value->text() != first; }));
        QVERIFY(WaitFor([&] { return live->Session().TotalStats(0).count >= 20; }));
        QVERIFY(!view->Runs(0).empty() && !view->Runs(1).empty());
        // The simulator's limits of +-10 as lines.
        QCOMPARE(live->Session().Limits(0).upper, 10.0);
        QCOMPARE(live->Session().Limits(1).lower, -10.0);
        QCOMPARE(view->LimitLine(0, true)->count(), 2);
        QCOMPARE(view->LimitLine(0, true)->at(0).y(), 10.0);
        QVERIFY(view->StatusText().contains(QStringLiteral("reads/s")));

        // Inside the limits every read judges GO, none HIGH or LOW.
        QVERIFY(view->Lamp(0, LiveLamp::Go)->IsLit());
        QCOMPARE(AccessibleValue(view->Lamp(0, LiveLamp::Go), QAccessible::Name), QStringLiteral("OUT1 GO"));
        QCOMPARE(AccessibleValue(view->Lamp(0, LiveLamp::Go), QAccessible::Value), QStringLiteral("on"));
        QCOMPARE(AccessibleValue(view->Lamp(1, LiveLamp::High), QAccessible::Value), QStringLiteral("off"));
        for (int out = 0; out < 2; ++out) {
            for (size_t l = 0; l < kLiveLampCount; ++l) {
                QVERIFY(!AccessibleValue(view->Lamp(out, static_cast<LiveLamp>(l)), QAccessible::Name).isEmpty());
            }
            for (size_t s = 0; s < kLiveStatisticCount; ++s) {
                for (bool total : {false, true}) {
                    QLineEdit* field = view->Statistic(out, static_cast<LiveStatistic>(s), total);
                    QVERIFY(AccessibleValue(field, QAccessible::Name)
                                .startsWith(QStringLiteral("OUT%1 %2").arg(out + 1).arg(LiveStatisticLabel(
                                    static_cast<LiveStatistic>(s)))));
                    QCOMPARE(AccessibleValue(field, QAccessible::Value), field->text());
                }
            }
        }
        QLineEdit* cpk = view->Statistic(0, LiveStatistic::Cpk, false);
        QVERIFY(WaitFor([&] { return cpk->text() != QStringLiteral("-"); }));
        QVERIFY(cpk->text().toDouble() > 0);
        QCOMPARE(view->Statistic(0, LiveStatistic::Go, true)->text().toULongLong(),
                 static_cast<qulonglong>(live->Session().TotalStats(0).go));
    }

    // Pause makes no read; resume goes on; reset starts the statistics over.
    void pausesResumesAndResets() {
        CLiveDoc* live = OpenLive();
        QVERIFY(live);
        CLiveView* view = View();
        QVERIFY(WaitFor([&] { return live->Session().TotalStats(0).count > 3; }));
        auto* pause = view->findChild<QPushButton*>(QStringLiteral("Pause"));
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(live->IsPaused());
        QTest::qWait(150);  // what was under way arrives
        const size_t paused = live->Session().Ring().size();
        QTest::qWait(300);
        QCOMPARE(live->Session().Ring().size(), paused);
        QCOMPARE(view->StatusText(), QStringLiteral("Paused"));
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(WaitFor([&] { return live->Session().Ring().size() > paused; }));
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("Reset statistics")), Qt::LeftButton);
        QVERIFY(live->Session().TotalStats(0).count < 3);
    }

    // Zoom and pan stop the chart following; Follow brings it back; the cursor
    // shows the nearest read. One value axis puts OUT2 on OUT1's.
    void zoomsPansAndFollows() {
        CLiveDoc* live = OpenLive();
        QVERIFY(live);
        CLiveView* view = View();
        QVERIFY(WaitFor([&] { return live->Session().Ring().size() > 5; }));
        QVERIFY(view->IsFollowing());
        const double end = view->AxisX()->max();
        // Zooms in on the time at the right edge, as the wheel there does, on both value axes alike.
        view->Viewport([](PlotViewport& viewport) { viewport.Wheel(3, 1.0, 0.5, false); });
        QVERIFY(!view->IsFollowing());
        QCOMPARE(view->AxisX()->max(), end);
        QVERIFY(view->AxisX()->max() - view->AxisX()->min() < live->Session().Span() * 0.6);
        view->Viewport([](PlotViewport& viewport) { viewport.Wheel(1, 0.5, 0.5, true); });
        for (int out = 0; out < 2; ++out) {
            QCOMPARE(view->AxisY(out)->min(), view->Viewport(out).Range(PlotAxis::Values).from);
        }
        QTest::qWait(200);
        QCOMPARE(view->AxisX()->max(), end);  // it stays where the operator put it
        // The read nearest to the left edge of the plot.
        view->Viewport([&](PlotViewport& viewport) {
            viewport.Show({live->Session().Ring().front().time, end}, viewport.Range(PlotAxis::Values));
        });
        view->ShowCursorAt(QPointF(0, 0.5));
        QVERIFY(view->CursorText().startsWith(QString::number(live->Session().Ring().front().time, 'f', 3)));
        QVERIFY(view->CursorText().contains(QStringLiteral(" s: OUT1 ")));
        view->ShowCursorAt(QPointF(NAN, NAN));
        QVERIFY(view->CursorText().isEmpty());
        view->findChild<QPushButton*>(QStringLiteral("Follow"))->click();
        QVERIFY(view->IsFollowing());
        QCOMPARE(view->AxisX()->max(), live->Session().ChartEnd());
        QCOMPARE(view->AxisX()->min(), live->Session().ChartEnd() - live->Session().Span());
        view->SetOneAxis(true);
        QVERIFY(!view->AxisY(1)->isVisible());
        QVERIFY(view->Runs(1).front()->attachedAxes().contains(view->AxisY(0)));
    }

    // Save writes what the window holds; closing ends the reads at once.
    void savesCsvAndStopsWhenClosed() {
        CLiveDoc* live = OpenLive();
        QVERIFY(live);
        QVERIFY(WaitFor([&] { return live->Session().Ring().size() > 3; }));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("live.csv"));
        live->SetPaused(true);
        QTest::qWait(100);
        QVERIFY(View()->SaveCsv(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QVERIFY(lines.front().startsWith("time_s,result,out1_value,out1_judgement"));
        QCOMPARE(lines.size() - 2, static_cast<qsizetype>(live->Session().Ring().size()));
        QVERIFY(lines[1].contains(",GO,"));
        live->SetPaused(false);

        QPointer<CLiveDoc> going(live);
        QElapsedTimer closing;
        closing.start();
        m_run.Frame()->MDIGetActive()->close();
        QVERIFY(closing.elapsed() < 200);
        FlushDeletes();
        QVERIFY(!going);
    }

    // On a small laptop screen the window stays inside the frame and every statistic scrolls into sight.
    void fitsALowFrameAndEveryStatisticIsReachable() {
        m_run.Frame()->resize(1280, 800);
        CLiveDoc* live = OpenLive();
        QVERIFY(live);
        QTest::qWait(50);
        QWidget* viewport = m_run.Frame()->MDIClient()->viewport();
        const QRect shown(View()->mapTo(viewport, QPoint(0, 0)), View()->size());
        QVERIFY2(viewport->rect().contains(shown), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                              .arg(shown.width()).arg(shown.height())
                                                              .arg(viewport->width()).arg(viewport->height())));
        for (QLineEdit* field : View()->findChildren<QLineEdit*>()) {
            QScrollArea* scroll = nullptr;
            for (QWidget* up = field->parentWidget(); up && !scroll; up = up->parentWidget()) {
                scroll = qobject_cast<QScrollArea*>(up);
            }
            if (scroll) {
                scroll->ensureWidgetVisible(field, 0, 0);
            }
            QVERIFY2(!field->visibleRegion().isEmpty(), qPrintable(field->accessibleName()));
        }
    }

    // ZDS4_SCREENSHOT_DIR=DIR saves a picture of a Live window there, three seconds in.
    void screenshotOnRequest() {
        const QString dir = qEnvironmentVariable("ZDS4_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            QSKIP("ZDS4_SCREENSHOT_DIR not set");
        }
        m_run.Frame()->resize(1280, 800);
        CLiveDoc* live = OpenLive();
        QVERIFY(live);
        View()->findChild<QComboBox*>(QStringLiteral("Rate"))->setCurrentIndex(1);  // 50/s
        QTest::qWait(4000);
        QVERIFY(m_run.Frame()->grab().save(dir + QStringLiteral("/qt-live.png")));
    }

private:
    // Opens device 0 on the Controller window's first page, then a Live window.
    CLiveDoc* OpenLive() {
        auto* device = qobject_cast<QLineEdit*>(m_controller->Control(0, 1046));
        auto* open = qobject_cast<QAbstractButton*>(m_controller->Control(0, 1005));
        if (!device || !open) {
            return nullptr;
        }
        device->setText(QStringLiteral("0"));
        open->click();
        m_handle = reinterpret_cast<ZDS4_HANDLE>(ReadHandleValue(ToLatin1(
            qobject_cast<QLineEdit*>(m_controller->Control(0, 1052))->text())));
        MessageBoxAnswer none(QMessageBox::Ok);
        m_run.Frame()->CommandAction(ID_VIEW_LIVE)->trigger();
        if (!none.texts.isEmpty()) {
            return nullptr;
        }
        auto* active = m_run.Frame()->MDIGetActive();
        return active ? qobject_cast<CLiveDoc*>(active->GetActiveDocument()) : nullptr;
    }
    CLiveView* View() const { return qobject_cast<CLiveView*>(m_run.Frame()->MDIGetActive()->GetActiveView()); }

    ConsoleRun m_run;
    CMainView* m_controller = nullptr;
    ZDS4_HANDLE m_handle = nullptr;
};

QTEST_MAIN(LiveWindowTest)
#include "live_window_test.moc"
