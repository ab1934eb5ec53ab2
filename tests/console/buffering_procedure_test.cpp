// The buffering procedure against the simulated controller: its calls and their
// order, the one-second polls, the listing, its failures and its cancellation.

#include "event_wait.h"
#include "simulated_buffer.h"

#include "console_core/buffer_listings.h"
#include "pages/buffering_procedure.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <vector>

using namespace console_test;
using Outcome = CBufferingProcedure::Outcome;

namespace {

// Runs the buffering procedure against a simulated controller and checks which library calls it
// makes, in what order and how far apart. A test takes the library's call table, replaces single
// entries where it needs a scripted state or a failure, and wraps the result so that calls are
// noted in a log before they go through. The procedure then runs on the event loop until it emits
// Finished, and the log is compared with the expected set-up, polls and conclusion. One controller
// handle serves the whole run, so its settings are put back to known values ahead of each test.
const QStringList kSetup = {
    "ZDS4_BufferingMode",    "ZDS4_BufferingType",        "ZDS4_BufferingRate", "ZDS4_BufferStoreNum",
    "ZDS4_BufferSampleTriggerStoreNum", "ZDS4_BufferSelfStop", "ZDS4_BufferEventCondition",
    "ZDS4_BufferTriggerDelay", "ZDS4_BufferTriggerPoint", "ZDS4_ExecBuffering 1",
};
// These three follow once a poll reads state 3. The failure rows cut prefixes from this list and
// from the set-up list, so the order here is part of what is tested.
const QStringList kConclusion = {"ZDS4_ExecBuffering 0", "ZDS4_GetBufferFinalDataPoint", "ZDS4_GetBufferDataRapid"};

// Every call the procedure makes, with the time it was made.
struct CallLog {
    // The clock starts with the log, so the times are milliseconds since the log was made. Only
    // differences between entries matter to the tests.
    CallLog() { clock.start(); }
    QStringList calls;
    std::vector<qint64> at;
    QElapsedTimer clock;

    // Keeps the two lists in step: at[i] is the time of calls[i]. Adding to one list alone would
    // make the interval checks compare the wrong calls.
    void Note(const QString& call) {
        calls << call;
        at.push_back(clock.elapsed());
    }
    qsizetype Count(const QString& call) const { return calls.count(call); }
};

// Wraps one entry of the call table. The log is held by reference and must outlive the wrapper,
// which is why the tests declare the log before the procedure. The name is kept as a bare pointer,
// which suits string literals only.
template <typename Call>
Call Logged(CallLog& log, const char* name, Call call) {
    return [&log, name, call](auto... args) {
        log.Note(QString::fromLatin1(name));
        return call(args...);
    };
}

// The library's calls, each noted in the log before it is made.
BufferingProcedureCalls Logged(CallLog& log, BufferingProcedureCalls c = BufferingProcedureCalls::Library()) {
    // Three arguments select the template above, two select this overload. The current entry is
    // copied into the wrapper before the assignment replaces it, so a stub put in by a test is
    // wrapped just like the library's own call.
    c.bufferingMode = Logged(log, "ZDS4_BufferingMode", c.bufferingMode);
    c.bufferingType = Logged(log, "ZDS4_BufferingType", c.bufferingType);
    c.bufferingRate = Logged(log, "ZDS4_BufferingRate", c.bufferingRate);
    c.storeNum = Logged(log, "ZDS4_BufferStoreNum", c.storeNum);
    c.sampleTriggerStoreNum = Logged(log, "ZDS4_BufferSampleTriggerStoreNum", c.sampleTriggerStoreNum);
    c.selfStop = Logged(log, "ZDS4_BufferSelfStop", c.selfStop);
    c.eventCondition = Logged(log, "ZDS4_BufferEventCondition", c.eventCondition);
    c.triggerDelay = Logged(log, "ZDS4_BufferTriggerDelay", c.triggerDelay);
    c.triggerPoint = Logged(log, "ZDS4_BufferTriggerPoint", c.triggerPoint);
    // Start and stop are the same call with a different value, so the value goes into the noted
    // name: 1 gives "ZDS4_ExecBuffering 1", 0 gives "ZDS4_ExecBuffering 0". It is read before the
    // call is made and must not be null.
    c.execBuffering = [&log, call = c.execBuffering](ZDS4_HANDLE h, uint32_t io, uint32_t* value, bool bcc) {
        log.Note(QStringLiteral("ZDS4_ExecBuffering %1").arg(*value));
        return call(h, io, value, bcc);
    };
    c.bufferState = Logged(log, "ZDS4_GetBufferState", c.bufferState);
    c.finalDataPoint = Logged(log, "ZDS4_GetBufferFinalDataPoint", c.finalDataPoint);
    c.rapidRead = Logged(log, "ZDS4_GetBufferDataRapid", c.rapidRead);
    return c;
}

// States that the controller is made to report, one per read; the last one repeats.
BufferingProcedureCalls::OutRead ScriptedStates(std::vector<uint32_t> states) {
    // The list must not be empty, because front() is read without a check. With {1, 1, 3} the
    // reads give 1, 1, 3 and then 3 again for as long as polling goes on. The lambda is mutable
    // since it uses up its own copy of the states.
    return [states = std::deque<uint32_t>(states.begin(), states.end())](ZDS4_HANDLE, uint32_t, uint32_t* value,
                                                                          bool) mutable {
        *value = states.front();
        if (states.size() > 1) {
            states.pop_front();
        }
        return 0u;
    };
}

// Asks the controller itself rather than the log. A failed read gives 99, which matches neither 0
// nor 1, so it cannot pass for a valid answer in a comparison.
uint32_t Running(ZDS4_HANDLE handle) {
    uint32_t running = 99;
    return ZDS4_ExecBuffering(handle, ZDS4_READ, &running, false) == 0 ? running : 99;
}

}  // namespace

// Shares one open controller among its tests. What a test leaves behind in the controller is
// undone by init(), which Qt Test calls before every test function and every data row.
class BufferingProcedureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        m_handle = OpenSimulated("SIM00002");
        QVERIFY(m_handle);
    }
    void cleanupTestCase() { QCOMPARE(ZDS4_Close(m_handle), 0u); }

    void init() {
        // Settings unlike the procedure's, and buffering stopped.
        uint32_t v = 1;
        // These values differ from what the whole-cycle test reads back later, for example mode 1
        // here against 0 there and a store count of 5 against 10000. Without that difference the
        // read-back could pass although the procedure had written nothing.
        QCOMPARE(ZDS4_BufferingMode(m_handle, ZDS4_WRITE, &v, false), 0u);
        v = 0;
        QCOMPARE(ZDS4_BufferingType(m_handle, ZDS4_WRITE, &v, false), 0u);
        v = 3;
        QCOMPARE(ZDS4_BufferingRate(m_handle, ZDS4_WRITE, &v, false), 0u);
        v = 5;
        QCOMPARE(ZDS4_BufferStoreNum(m_handle, ZDS4_WRITE, &v, false), 0u);
        // The value 2 serves the next three writes: sample trigger store count, trigger point and
        // event condition.
        v = 2;
        QCOMPARE(ZDS4_BufferSampleTriggerStoreNum(m_handle, ZDS4_WRITE, &v, false), 0u);
        QCOMPARE(ZDS4_BufferTriggerPoint(m_handle, ZDS4_WRITE, &v, false), 0u);
        QCOMPARE(ZDS4_BufferEventCondition(m_handle, 0, ZDS4_WRITE, &v, false), 0u);
        v = 1;
        QCOMPARE(ZDS4_BufferSelfStop(m_handle, ZDS4_WRITE, &v, false), 0u);
        int32_t delay = 7;
        QCOMPARE(ZDS4_BufferTriggerDelay(m_handle, ZDS4_WRITE, &delay, false), 0u);
        v = 3;  // 200 us per sample: 10000 points take two seconds
        QCOMPARE(ZDS4_CmnSamplingCycle(m_handle, ZDS4_WRITE, &v, false), 0u);
        v = 0;
        QCOMPARE(ZDS4_ExecBuffering(m_handle, ZDS4_WRITE, &v, false), 0u);
    }

    // The whole cycle at its own pace: set-up, a poll a second until the buffer
    // is full, stop, final data point, upload, and the listing of every point.
    void runsTheWholeCycleAtOnePollASecond() {
        CallLog log;
        // No poll interval is set here, so this test measures the procedure's default of one
        // second.
        CBufferingProcedure procedure(Logged(log));
        QSignalSpy finished(&procedure, &CBufferingProcedure::Finished);
        QVERIFY(procedure.Start(m_handle));
        QVERIFY(procedure.IsRunning());
        // The signal is expected after about two seconds; the rest of the ten is slack for a slow
        // machine.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).value<Outcome>(), Outcome::Ok);
        QVERIFY(!procedure.IsRunning());

        // Buffering 10000 points at 200 us takes two seconds: state 2 after one, 3 after two.
        QCOMPARE(log.calls, kSetup + QStringList(2, "ZDS4_GetBufferState") + kConclusion);
        // Index kSetup.size() is the first poll and the entry before it is the start of buffering,
        // so the first gap runs from start to poll and the second from poll to poll. The upper
        // bound of 1500 ms catches a skipped or doubled interval.
        for (const qsizetype poll : {kSetup.size(), kSetup.size() + 1}) {
            const qint64 waited = log.at[poll] - log.at[poll - 1];
            QVERIFY2(waited >= 1000 && waited < 1500, qPrintable(QString::number(waited)));
        }

        // The controller is left set up as the procedure wrote it, buffering stopped.
        uint32_t v = 99;
        int32_t delay = 99;
        // The table holds the settings whose read functions share one signature. The event
        // condition takes an extra index and the trigger delay a signed value, so those two are
        // read separately below.
        const std::vector<std::pair<uint32_t (*)(ZDS4_HANDLE, uint32_t, uint32_t*, bool), uint32_t>> settings = {
            {ZDS4_BufferingMode, 0},    {ZDS4_BufferingType, 1},      {ZDS4_BufferingRate, 0},
            {ZDS4_BufferStoreNum, 10000}, {ZDS4_BufferSampleTriggerStoreNum, 1}, {ZDS4_BufferSelfStop, 0},
            {ZDS4_BufferTriggerPoint, 1}, {ZDS4_ExecBuffering, 0}};
        for (const auto& [read, expected] : settings) {
            QCOMPARE(read(m_handle, ZDS4_READ, &v, false), 0u);
            QCOMPARE(v, expected);
        }
        QCOMPARE(ZDS4_BufferEventCondition(m_handle, 0, ZDS4_READ, &v, false), 0u);
        QCOMPARE(v, 0u);
        QCOMPARE(ZDS4_BufferTriggerDelay(m_handle, ZDS4_READ, &delay, false), 0u);
        QCOMPARE(delay, 0);

        // The listing: every stored point in absolute rapid form, numbered from 1.
        std::vector<char> normal(11 * 10000);
        BufferDataRequest request{1, 10000, 0, normal.data()};
        QCOMPARE(ZDS4_GetBufferDataNormal(m_handle, 0, &request, false), 0u);
        const QStringList lines = finished.at(0).at(1).toString().split(QStringLiteral("\r\n"));
        // Five heading lines, one line a point, and the empty piece that split() yields after the
        // final line end.
        QCOMPARE(lines.size(), 5 + 10000 + 1);
        QCOMPARE(lines.mid(0, 5), (QStringList{"Result of Buffering procedure", "", "FinalDataPoint = 10000", "",
                                               "\t    Number, Data"}));
        for (int point = 1; point <= 10000; ++point) {
            const char* text = &normal[11 * (point - 1)];
            // The rapid form has four integer digits where the normal form has three, so a zero
            // goes in after the sign: "+001.250000" becomes "+0001.250000". That lets one read
            // check the listing made from the other.
            const QString value = QString(QLatin1Char(text[0])) + u'0' + QString::fromLatin1(text + 1, 10);
            // Point 1 is at index 5, right after the heading. Its number is right-aligned in ten
            // characters.
            QCOMPARE(lines.at(4 + point), QStringLiteral("\t%1, \"%2\"").arg(point, 10).arg(value));
        }
        QCOMPARE(lines.constLast(), QString());
    }

    // Polls go on until the state reads 3, one interval after the call before.
    void pollsUntilTheBufferIsFull() {
        CallLog log;
        BufferingProcedureCalls calls = BufferingProcedureCalls::Library();
        // Only the reported state is scripted; the other calls reach the controller. Three polls
        // of 30 ms end long before the two seconds that 10000 points need, so this test checks the
        // listing's title and not its points.
        calls.bufferState = ScriptedStates({1, 1, 3});
        CBufferingProcedure procedure(Logged(log, calls));
        procedure.SetPollInterval(std::chrono::milliseconds(30));
        QSignalSpy finished(&procedure, &CBufferingProcedure::Finished);
        QVERIFY(procedure.Start(m_handle));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.at(0).at(0).value<Outcome>(), Outcome::Ok);
        QCOMPARE(log.calls, kSetup + QStringList(3, "ZDS4_GetBufferState") + kConclusion);
        for (qsizetype poll = kSetup.size(); poll < kSetup.size() + 3; ++poll) {
            QVERIFY(log.at[poll] - log.at[poll - 1] >= 30);
        }
        QVERIFY(finished.at(0).at(1).toString().startsWith(QStringLiteral("Result of Buffering procedure\r\n")));
    }

    // A failing call ends the procedure at once with Error and nothing further is called.
    void stopsAtTheFirstFailingCall_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<uint32_t>("runningAfter");
        // A row names the call to refuse, the exact calls expected up to and including it, and
        // whether the controller should still be buffering. mid(0, 4) ends with the store count
        // and mid(0, 9) with the trigger point, the last call before buffering starts.
        QTest::newRow("first write") << "mode" << QStringList{"ZDS4_BufferingMode"} << 0u;
        QTest::newRow("store count") << "storeNum" << kSetup.mid(0, 4) << 0u;
        QTest::newRow("trigger point") << "triggerPoint" << kSetup.mid(0, 9) << 0u;
        // Once buffering runs, a failure leaves it running.
        QTest::newRow("second poll") << "state" << kSetup + QStringList(2, "ZDS4_GetBufferState") << 1u;
        // The stop call comes before the final data point in the conclusion, so buffering is
        // already off when this call fails.
        QTest::newRow("final data point") << "final" << kSetup + QStringList{"ZDS4_GetBufferState"} + kConclusion.mid(0, 2)
                                          << 0u;
        // A final data point of 0: the upload of points 1 to 0 is refused.
        QTest::newRow("no point stored") << "none" << kSetup + QStringList{"ZDS4_GetBufferState"} + kConclusion << 0u;
    }
    void stopsAtTheFirstFailingCall() {
        QFETCH(QString, failing);
        QFETCH(QStringList, expected);
        QFETCH(uint32_t, runningAfter);
        BufferingProcedureCalls calls = BufferingProcedureCalls::Library();
        // Taking any arguments lets one lambda stand in for entries with different signatures. It
        // never reaches the controller, yet it still appears in the log because the wrapping
        // happens afterwards.
        const auto refused = [](auto...) { return ZDS4_RESULT_CONTROLLER_ERROR; };
        // Full at the first poll, which gives the rows that get that far a single state read. The
        // "state" row replaces this script.
        calls.bufferState = ScriptedStates({3});
        if (failing == "mode") {
            calls.bufferingMode = refused;
        } else if (failing == "storeNum") {
            calls.storeNum = refused;
        } else if (failing == "triggerPoint") {
            calls.triggerPoint = refused;
        } else if (failing == "state") {
            // The first poll succeeds with state 2, so polling goes on; the second returns an
            // error code. Hence two state reads in the log and no stop call.
            calls.bufferState = [polls = 0](ZDS4_HANDLE, uint32_t, uint32_t* value, bool) mutable {
                *value = 2;
                return ++polls < 2 ? 0u : ZDS4_RESULT_INVALID_TRANSFER;
            };
        } else if (failing == "final") {
            calls.finalDataPoint = refused;
        } else if (failing == "none") {
            calls.finalDataPoint = [](ZDS4_HANDLE, uint32_t, uint32_t* value, bool) {
                *value = 0;
                return 0u;
            };
            calls.rapidRead = [real = calls.rapidRead](ZDS4_HANDLE h, uint32_t out, BufferDataRequest* r,
                                                       const int32_t* diffSel, bool bcc) {
                const uint32_t code = real(h, out, r, diffSel, bcc);
                return code == ZDS4_RESULT_INVALID_PARAMETER ? code : 99u;  // the library's own answer
            };
        }
        CallLog log;
        CBufferingProcedure procedure(Logged(log, calls));
        procedure.SetPollInterval(std::chrono::milliseconds(20));
        QSignalSpy finished(&procedure, &CBufferingProcedure::Finished);
        QVERIFY(procedure.Start(m_handle));
        // A count is awaited instead of the signal, so the check also holds if Finished was
        // emitted while Start() was still running.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kEventMs);
        QCOMPARE(finished.at(0).at(0).value<Outcome>(), Outcome::Error);
        QCOMPARE(finished.at(0).at(1).toString(), QString());
        QTest::qWait(100);  // several intervals: nothing more is called
        QCOMPARE(log.calls, expected);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(Running(m_handle), runningAfter);
    }

    // A controller that never fills its buffer is polled until the procedure is
    // cancelled or goes away; then nothing more is called and buffering runs on.
    void endsWithoutAFurtherCallWhenCancelledOrGone() {
        for (const bool destroy : {false, true}) {
            CallLog log;
            BufferingProcedureCalls calls = BufferingProcedureCalls::Library();
            // State 2 repeats for ever, so this procedure can end only by Cancel() or by its
            // destruction.
            calls.bufferState = ScriptedStates({2});
            // Held by pointer so that the second pass can destroy it in the middle of polling.
            auto procedure = std::make_unique<CBufferingProcedure>(Logged(log, calls));
            procedure->SetPollInterval(std::chrono::milliseconds(10));
            QSignalSpy finished(procedure.get(), &CBufferingProcedure::Finished);
            QVERIFY(procedure->Start(m_handle));
            QTRY_VERIFY_WITH_TIMEOUT(log.Count("ZDS4_GetBufferState") >= 5, kEventMs);
            QVERIFY(!procedure->Start(m_handle));  // one cycle at a time
            // The event loop does not run between this line and the end of the procedure, so no
            // poll can slip in and upset the count.
            const qsizetype calls_made = log.calls.size();
            if (destroy) {
                procedure.reset();
                QCOMPARE(finished.size(), 0);
            } else {
                procedure->Cancel();
                // Cancel() emits Finished before it returns, as no events are processed in
                // between. Destruction, in the other branch, emits nothing.
                QCOMPARE(finished.size(), 1);
                QCOMPARE(finished.at(0).at(0).value<Outcome>(), Outcome::Cancelled);
                QVERIFY(!procedure->IsRunning());
                procedure->Cancel();  // nothing to end
                QCOMPARE(finished.size(), 1);
            }
            // Six poll intervals, enough for a timer that was left running to show up in the log.
            QTest::qWait(60);
            QCOMPARE(log.calls.size(), calls_made);
            QCOMPARE(log.calls.mid(0, kSetup.size()), kSetup);
            QCOMPARE(log.Count("ZDS4_ExecBuffering 0"), 0);
            QCOMPARE(Running(m_handle), 1u);
            // init() does not run between the two passes, so the loop stops the buffering that the
            // ended procedure left on.
            uint32_t stop = 0;
            QCOMPARE(ZDS4_ExecBuffering(m_handle, ZDS4_WRITE, &stop, false), 0u);
        }
    }

private:
    // Opened once for the run and closed in cleanupTestCase().
    ZDS4_HANDLE m_handle = nullptr;
};

// No widgets are used, so a core application is enough; it supplies the event loop on which the
// waits depend.
QTEST_GUILESS_MAIN(BufferingProcedureTest)
#include "buffering_procedure_test.moc"
