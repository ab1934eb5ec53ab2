#pragma once
// The Live window: both outputs of one controller read over and over at the
// operator's rate, drawn as a strip chart of the last seconds with the
// decision limits as lines, the judgements as lamps and the statistics over
// the chart and since start beside it. The reads run on the poller's thread
// (console_core/live_poller.h); the window takes what was read twenty times
// a second and never waits on the link. Closing its last window stops the
// reads. Saving writes the samples it holds as CSV.

#include "base/document.h"
#include "console_core/live_poller.h"
#include "console_core/live_session.h"
#include "console_core/plot_viewport.h"
#include "results/viewport_chart_view.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class CLiveLamp;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPrinter;
class QPushButton;
class QValueAxis;

class CLiveDoc : public CDocument {
    Q_OBJECT

public:
    explicit CLiveDoc(QObject* parent = nullptr);
    ~CLiveDoc() override;

    // Starts reading the controller; calls are the library's unless a test scripts them.
    void Start(ZDS4_HANDLE handle, LiveCalls calls = LiveCalls::Library());
    // Ends the reads at once; the samples stay.
    void Stop();
    ZDS4_HANDLE Handle() const { return m_handle; }

    QByteArray Serialize() const override;

    const LiveSession& Session() const { return m_session; }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused);
    unsigned Rate() const { return m_rate; }
    void SetRate(unsigned perSecond);
    bool Bcc() const { return m_bcc; }
    void SetBcc(bool bcc);
    void SetSpan(unsigned seconds);
    void ResetStatistics();
    void ReadLimits();
    // Takes in what the poller read; the window's timer calls it.
    void Pump();

    // Tests shorten the programs' twenty takes a second; 0 restores them.
    static void SetPumpIntervalForTesting(int milliseconds);

Q_SIGNALS:
    void Changed();

private:
    LiveSession m_session;
    std::unique_ptr<LivePoller> m_poller;
    QTimer m_pump;
    ZDS4_HANDLE m_handle = nullptr;
    unsigned m_rate = kDefaultLiveRate;
    bool m_bcc = true;
    bool m_paused = false;
};

class CLiveView : public QWidget, public ViewportHost {
    Q_OBJECT

public:
    explicit CLiveView(CLiveDoc* document, QWidget* parent = nullptr);
    ~CLiveView() override;

    CLiveDoc* GetDocument() const { return m_doc; }
    QChart* Chart() const { return m_chart; }
    QValueAxis* AxisX() const { return m_axisX; }
    QValueAxis* AxisY(int out) const { return m_axisY[out]; }
    // The series that hold points now, of one output.
    std::vector<QLineSeries*> Runs(int out) const;
    QLineSeries* LimitLine(int out, bool upper) const { return m_limitLines[out][upper ? 0 : 1]; }
    CLiveLamp* Lamp(int out, LiveLamp lamp) const { return m_lamps[out][static_cast<size_t>(lamp)]; }
    // The field of a statistic of an output, over the chart or since start.
    QLineEdit* Statistic(int out, LiveStatistic statistic, bool sinceStart) const;
    QString StatusText() const;
    QString CursorText() const;
    // Both outputs on one value axis, or each on its own.
    void SetOneAxis(bool one);

    // Back to following the newest samples, values fitted.
    void ResetZoom() override;
    // Changes what is in sight by the plots' rules, on both outputs' value
    // axes alike, and stops following.
    void Viewport(const std::function<void(PlotViewport&)>& change) override;
    // OUT1's axis and the time; OUT2's value axis is in Viewport(1).
    const PlotViewport& Viewport(int out = 0) const { return m_viewport[out]; }
    // Names the read nearest in time to a place in the plot area (fractions across and up); NaN clears it.
    void ShowCursorAt(QPointF fraction) override;
    bool IsFollowing() const { return m_following; }
    void Print(QPrinter* printer);
    // Writes the CSV to path, asking for a file when it is empty; false when cancelled or it failed.
    bool SaveCsv(const QString& path = {});

private:
    void Refresh();
    void Redraw();
    void FitValues();
    void ShowViewport();
    QLineSeries* NewSeries(int out, bool limit);

    CLiveDoc* m_doc;
    QChart* m_chart;
    QChartView* m_view;
    QValueAxis* m_axisX;
    std::array<QValueAxis*, kLiveOutputs> m_axisY{};
    std::array<std::vector<QLineSeries*>, kLiveOutputs> m_series;
    std::array<std::array<QLineSeries*, 2>, kLiveOutputs> m_limitLines{};
    std::array<std::array<CLiveLamp*, kLiveLampCount>, kLiveOutputs> m_lamps{};
    std::array<QLabel*, kLiveOutputs> m_values{};
    std::array<std::array<QLineEdit*, 2 * kLiveStatisticCount>, kLiveOutputs> m_stats{};
    QComboBox* m_rate;
    QComboBox* m_span;
    QCheckBox* m_oneAxis;
    QCheckBox* m_bcc;
    QPushButton* m_pause;
    QLabel* m_status;
    QLabel* m_limits;
    QLabel* m_cursor;
    std::array<PlotViewport, kLiveOutputs> m_viewport;  // one time range, a value range each
    QPointF m_cursorAt{NAN, NAN};
    bool m_following = true;  // the time axis ends at the newest sample
    bool m_oneAxisShown = false;
};
