/*
 * Moves samples from a poller into a session and shows them. CLiveDoc owns the poller, the session
 * and a timer; a tick drains the poller into the session and emits Changed, upon which CLiveView
 * reads the session afresh. The view's viewports, one per output, are the source of the axis
 * ranges: while following, FitValues sets them from the data; after a zoom or pan they hold still.
 * ShowViewport carries them to the axes and Redraw fetches the points for the range in sight.
 * Settings travel the other way, from the controls through the document to the poller.
 */
#include "live/live_window.h"

#include "base/atomic_save.h"
#include "live/live_lamp.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Twenty takes a second: smooth to the eye, cheap at any rate.
constexpr int kPumpMilliseconds = 50;
// Read when Start starts the timer, so a change does not reach a document that is already running.
int g_pumpMilliseconds = kPumpMilliseconds;
const QColor kOutColours[kLiveOutputs] = {QColor(0x20, 0x60, 0xb0), QColor(0xc0, 0x50, 0x10)};

QString RateText(unsigned rate) {
    return rate ? CLiveView::tr("%1 reads/s").arg(rate) : CLiveView::tr("As fast as the link allows");
}

QString OutName(int out) { return QStringLiteral("OUT%1").arg(out + 1); }

// Widens a range so that lines don't lie on the plot's edge. A flat range still gets a height: 10
// to 10 becomes 9.5 to 10.5, and 0 to 0 becomes -0.001 to 0.001.
AxisRange PaddedRange(double low, double high) {
    // Written as a negation so that NaN lands here too, along with the reversed infinities
    // FitValues leaves when it found no finite value.
    if (!(low <= high)) {
        return {-1, 1};
    }
    const double pad = high > low ? (high - low) * PlotViewport::kValuePad : std::max(std::abs(low) * 0.05, 1e-3);
    return {low - pad, high + pad};
}

}  // namespace

// ---- CLiveDoc

CLiveDoc::CLiveDoc(QObject* parent) : CDocument(parent) {
    connect(&m_pump, &QTimer::timeout, this, &CLiveDoc::Pump);
    // The reads end with the last window, not when the document is deleted later.
    connect(this, &CDocument::LastFrameClosed, this, &CLiveDoc::Stop);
}

// After LastFrameClosed this is a second Stop, which does nothing: the timer is idle and the
// pointer null.
CLiveDoc::~CLiveDoc() { Stop(); }

void CLiveDoc::SetPumpIntervalForTesting(int milliseconds) {
    g_pumpMilliseconds = milliseconds > 0 ? milliseconds : kPumpMilliseconds;
}

void CLiveDoc::Start(ZDS4_HANDLE handle, LiveCalls calls) {
    m_handle = handle;
    m_poller = std::make_unique<LivePoller>(handle, m_rate, m_bcc, std::move(calls));
    // The constructor takes the rate and BCC but not the pause, so a document paused before Start
    // passes it on here.
    m_poller->SetPaused(m_paused);
    m_pump.start(g_pumpMilliseconds);
}

// A null poller is the mark of a document that isn't reading. The setters and Pump test for it,
// and the setters still store their value, which the next Start uses.
void CLiveDoc::Stop() {
    m_pump.stop();
    m_poller.reset();
}

QByteArray CLiveDoc::Serialize() const { return QByteArray::fromStdString(m_session.Csv()); }

void CLiveDoc::SetPaused(bool paused) {
    m_paused = paused;
    if (m_poller) {
        m_poller->SetPaused(paused);
    }
    // Sent even without a poller, because the view's button and status text depend on the pause.
    // SetRate and SetBcc send nothing, as Refresh shows neither.
    Q_EMIT Changed();
}

void CLiveDoc::SetRate(unsigned perSecond) {
    m_rate = perSecond;
    if (m_poller) {
        m_poller->SetRate(perSecond);
    }
}

void CLiveDoc::SetBcc(bool bcc) {
    m_bcc = bcc;
    if (m_poller) {
        m_poller->SetBcc(bcc);
    }
}

void CLiveDoc::SetSpan(unsigned seconds) {
    m_session.SetSpan(seconds);
    Q_EMIT Changed();
}

void CLiveDoc::ResetStatistics() {
    m_session.Reset();
    Q_EMIT Changed();
}

// Places a request and returns; the answer comes in through TakeLimits in a later Pump.
void CLiveDoc::ReadLimits() {
    if (m_poller) {
        m_poller->RequestLimits();
    }
}

void CLiveDoc::Pump() {
    if (!m_poller) {
        return;
    }
    // One Changed per tick at most, however many samples came in, since each one makes the view
    // refresh completely.
    bool changed = false;
    if (LimitsReading reading; m_poller->TakeLimits(reading)) {
        m_session.SetLimits(reading);
        changed = true;
    }
    if (const std::vector<LiveSample> samples = m_poller->Take(); !samples.empty()) {
        m_session.Absorb(samples);
        changed = true;
    }
    if (changed) {
        Q_EMIT Changed();
    }
}

// ---- CLiveView

CLiveView::CLiveView(CLiveDoc* document, QWidget* parent)
    : QWidget(parent), m_doc(document), m_chart(new QChart), m_axisX(new QValueAxis(this)),
      m_rate(new QComboBox(this)), m_span(new QComboBox(this)), m_oneAxis(new QCheckBox(tr("One value axis"), this)),
      m_bcc(new QCheckBox(tr("BCC"), this)), m_pause(new QPushButton(tr("&Pause"), this)),
      m_status(new QLabel(this)), m_limits(new QLabel(this)), m_cursor(new QLabel(this)) {
    // The controls: what to read and how, then what to do with it.
    const auto named = [](QWidget* widget, const QString& name) {
        // Captions can't serve as names here: they carry shortcut marks and dots, and the fields
        // and combo boxes have none of their own.
        widget->setObjectName(name);
        widget->setAccessibleName(name);
        return widget;
    };
    for (unsigned rate : kLiveRates) {
        // The number travels as item data, so the selection is read back with currentData and
        // never parsed from the translated text.
        m_rate->addItem(RateText(rate), rate);
    }
    // The controls take their state from the document, so a view opened on one already in use
    // shows its settings. This comes before the connects below, so nothing is sent back.
    m_rate->setCurrentIndex(m_rate->findData(m_doc->Rate()));
    for (unsigned span : kLiveSpans) {
        m_span->addItem(tr("Last %1 s").arg(span), span);
    }
    m_span->setCurrentIndex(m_span->findData(m_doc->Session().Span()));
    m_bcc->setChecked(m_doc->Bcc());
    m_pause->setCheckable(true);
    m_pause->setChecked(m_doc->IsPaused());
    auto* reset = new QPushButton(tr("&Reset statistics"), this);
    auto* limits = new QPushButton(tr("Read &limits"), this);
    auto* save = new QPushButton(tr("&Save as CSV..."), this);
    auto* zoom = new QPushButton(tr("&Follow"), this);
    zoom->setToolTip(tr("Back to the newest reads, values fitted (Home)"));
    named(m_rate, tr("Rate"));
    named(m_span, tr("Span"));
    named(m_oneAxis, tr("One value axis"));
    named(m_bcc, tr("BCC"));
    named(m_pause, tr("Pause"));
    named(reset, tr("Reset statistics"));
    named(limits, tr("Read limits"));
    named(save, tr("Save as CSV"));
    named(zoom, tr("Follow"));
    named(m_status, tr("Status"));
    named(m_limits, tr("Decision limits"));
    named(m_cursor, tr("Cursor"));
    m_cursor->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    auto* rateLabel = new QLabel(tr("&Rate:"), this);
    rateLabel->setBuddy(m_rate);
    bar->addWidget(rateLabel);
    bar->addWidget(m_rate);
    auto* spanLabel = new QLabel(tr("S&pan:"), this);
    spanLabel->setBuddy(m_span);
    bar->addWidget(spanLabel);
    bar->addWidget(m_span);
    bar->addWidget(m_oneAxis);
    bar->addWidget(m_bcc);
    bar->addSpacing(8);
    for (QWidget* button : std::initializer_list<QWidget*>{m_pause, reset, limits, save, zoom}) {
        // A click on a button leaves the keyboard focus where it was, so the arrow keys and Home
        // go on working in the chart; Tab still reaches the buttons.
        button->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(button);
    }
    bar->addStretch(1);

    // The strip chart: time in seconds since the window opened, each output on its axis.
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_axisX->setTitleText(tr("Time (s)"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    for (int out = 0; out < kLiveOutputs; ++out) {
        m_axisY[out] = new QValueAxis(this);
        m_axisY[out]->setTitleText(OutName(out));
        m_axisY[out]->setLabelsColor(kOutColours[out]);
        m_axisY[out]->setTitleBrush(kOutColours[out]);
        // The axis has to be in the chart before NewSeries attaches a series to it.
        m_chart->addAxis(m_axisY[out], out == 0 ? Qt::AlignLeft : Qt::AlignRight);
        for (int upper = 1; upper >= 0; --upper) {
            // Slot 0 is the upper limit and slot 1 the lower, the order LimitLine and Redraw count
            // on.
            m_limitLines[out][upper ? 0 : 1] = NewSeries(out, true);
        }
        m_limitLines[out][0]->setName(tr("%1 limits").arg(OutName(out)));
        for (QLegendMarker* marker : m_chart->legend()->markers(m_limitLines[out][1])) {
            marker->setVisible(false);  // one entry for both limits
        }
        // The first series of an output exists from the start and carries its legend entry. Redraw
        // adds more when the data has gaps, with their entries hidden.
        m_series[out].push_back(NewSeries(out, false));
        m_series[out].front()->setName(OutName(out));
    }
    m_view = new ViewportChartView(m_chart, this,
                                   tr("Wheel: zoom the time axis (Ctrl: the value axes)\n"
                                      "Drag: zoom to a box; right click: zoom out\n"
                                      "Middle or Shift+drag, arrow keys: pan\nHome, Follow: the newest reads"));
    m_view->setObjectName(QStringLiteral("chart"));
    m_view->setAccessibleName(tr("Strip chart"));
    m_view->setMinimumSize(360, 240);

    // Beside it, per output: the value, the lamps, the statistics.
    auto* side = new QVBoxLayout;
    for (int out = 0; out < kLiveOutputs; ++out) {
        auto* group = new QGroupBox(OutName(out), this);
        auto* box = new QVBoxLayout(group);
        m_values[out] = new QLabel(QStringLiteral("-"), group);
        named(m_values[out], tr("%1 value").arg(OutName(out)));
        QFont big = m_values[out]->font();
        big.setPointSizeF(big.pointSizeF() * 2);
        big.setBold(true);
        m_values[out]->setFont(big);
        m_values[out]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette colour = m_values[out]->palette();
        colour.setColor(QPalette::WindowText, kOutColours[out]);
        m_values[out]->setPalette(colour);
        box->addWidget(m_values[out]);
        auto* lamps = new QHBoxLayout;
        for (size_t l = 0; l < kLiveLampCount; ++l) {
            // The slot is the LiveLamp's own number, which lets Lamp and Refresh find it by a
            // cast.
            m_lamps[out][l] = new CLiveLamp(out, static_cast<LiveLamp>(l), group);
            lamps->addWidget(m_lamps[out][l]);
        }
        lamps->addStretch(1);
        box->addLayout(lamps);
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(1);
        grid->addWidget(new QLabel(tr("Chart"), group), 0, 1);
        grid->addWidget(new QLabel(tr("Since start"), group), 0, 2);
        for (size_t s = 0; s < kLiveStatisticCount; ++s) {
            const QString label = QString::fromLatin1(LiveStatisticLabel(static_cast<LiveStatistic>(s)));
            grid->addWidget(new QLabel(label, group), static_cast<int>(s) + 1, 0);
            for (int total = 0; total < 2; ++total) {
                auto* field = new QLineEdit(group);
                field->setReadOnly(true);
                field->setFrame(false);
                field->setAlignment(Qt::AlignRight);
                // Room for a sign, three digits, the point and seven decimals.
                field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-000.0000000")));
                named(field, QStringLiteral("%1 %2 (%3)").arg(OutName(out), label,
                                                             total ? tr("since start") : tr("chart")));
                // The first half of the array is the chart's statistics, the second half those
                // since start: statistic 2 since start is at kLiveStatisticCount + 2. Statistic
                // and Refresh use the same layout.
                m_stats[out][s + (total ? kLiveStatisticCount : 0)] = field;
                grid->addWidget(field, static_cast<int>(s) + 1, 1 + total);
            }
        }
        box->addLayout(grid);
        side->addWidget(group);
    }
    side->addStretch(1);
    // The statistics scroll where the window is lower than they are (a small screen), so the chart
    // and the foot stay in sight.
    auto* sidePanel = new QWidget;
    side->setContentsMargins(0, 0, 0, 0);
    sidePanel->setLayout(side);
    auto* sideScroll = new QScrollArea(this);
    sideScroll->setFrameShape(QFrame::NoFrame);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideScroll->setWidgetResizable(true);
    sideScroll->setWidget(sidePanel);
    // With the horizontal bar switched off, a narrower area would cut the fields off with no way
    // to reach them, so the vertical bar's width is reserved as well.
    sideScroll->setMinimumWidth(sidePanel->minimumSizeHint().width() + sideScroll->verticalScrollBar()->sizeHint().width());

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_view, 1);
    middle->addWidget(sideScroll);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(4, 0, 4, 4);
    foot->addWidget(m_status, 1);
    foot->addWidget(m_limits);
    foot->addSpacing(12);
    foot->addWidget(m_cursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addLayout(middle, 1);
    layout->addLayout(foot);
    // Giving the window the focus puts it on the chart, where the keys for panning and following
    // work.
    setFocusProxy(m_view);

    connect(m_rate, &QComboBox::currentIndexChanged, this,
            [this] { m_doc->SetRate(m_rate->currentData().toUInt()); });
    connect(m_span, &QComboBox::currentIndexChanged, this, [this] {
        m_doc->SetSpan(m_span->currentData().toUInt());
        // A zoomed chart would otherwise keep its old time range and the new span would not show.
        ResetZoom();
    });
    connect(m_oneAxis, &QCheckBox::toggled, this, &CLiveView::SetOneAxis);
    connect(m_bcc, &QCheckBox::toggled, this, [this](bool on) { m_doc->SetBcc(on); });
    connect(m_pause, &QPushButton::toggled, this, [this](bool on) { m_doc->SetPaused(on); });
    connect(reset, &QPushButton::clicked, m_doc, &CLiveDoc::ResetStatistics);
    connect(limits, &QPushButton::clicked, m_doc, &CLiveDoc::ReadLimits);
    // The lambda drops the signal's bool and leaves the path empty, which makes SaveCsv ask for a
    // file.
    connect(save, &QPushButton::clicked, this, [this] { SaveCsv(); });
    connect(zoom, &QPushButton::clicked, this, &CLiveView::ResetZoom);
    connect(m_doc, &CLiveDoc::Changed, this, &CLiveView::Refresh);
    // The number of columns Redraw asks for depends on the plot's width, so a resize needs the
    // points again although no range changed.
    connect(m_chart, &QChart::plotAreaChanged, this, &CLiveView::Redraw);
    connect(m_axisX, &QValueAxis::rangeChanged, this, [this] { PlaceRoundTicks(m_axisX, false); });
    for (QValueAxis* axis : m_axisY) {
        connect(axis, &QValueAxis::rangeChanged, this, [axis] { PlaceRoundTicks(axis, false); });
    }
    ResetZoom();
    // Fills the labels, lamps and fields, which would otherwise wait for the document's first
    // Changed.
    Refresh();
}

CLiveView::~CLiveView() {
    // The chart goes with the view and must not ask it for a redraw then; the document may be gone already.
    for (QObject* sender : std::initializer_list<QObject*>{m_chart, m_axisX, m_axisY[0], m_axisY[1]}) {
        // Child objects are deleted by the base class's destructor, after the members here are
        // gone; a signal delivered then would run Redraw on destroyed vectors.
        sender->disconnect(this);
    }
}

QLineSeries* CLiveView::NewSeries(int out, bool limit) {
    auto* series = new QLineSeries(this);
    QPen pen(kOutColours[out]);
    pen.setWidth(limit ? 1 : 2);
    if (limit) {
        pen.setStyle(Qt::DashLine);
    }
    series->setPen(pen);
    series->setMarkerSize(4);
    // The series must belong to the chart before axes can be attached to it.
    m_chart->addSeries(series);
    series->attachAxis(m_axisX);
    // A series made while one axis is shown goes straight to OUT1's axis, since SetOneAxis moves
    // just those that exist at the switch.
    series->attachAxis(m_axisY[m_oneAxisShown ? 0 : out]);
    return series;
}

// Redraw empties surplus series and keeps them for reuse, so the empty ones are left out here.
std::vector<QLineSeries*> CLiveView::Runs(int out) const {
    std::vector<QLineSeries*> runs;
    std::copy_if(m_series[out].begin(), m_series[out].end(), std::back_inserter(runs),
                 [](const QLineSeries* series) { return series->count() > 0; });
    return runs;
}

QLineEdit* CLiveView::Statistic(int out, LiveStatistic statistic, bool sinceStart) const {
    return m_stats[out][static_cast<size_t>(statistic) + (sinceStart ? kLiveStatisticCount : 0)];
}

QString CLiveView::StatusText() const { return m_status->text(); }
QString CLiveView::CursorText() const { return m_cursor->text(); }

void CLiveView::SetOneAxis(bool one) {
    // Ticking the box below emits toggled, which calls this method again; the return ends that
    // round. It needs m_oneAxisShown set before setChecked.
    if (one == m_oneAxisShown) {
        return;
    }
    m_oneAxisShown = one;
    m_oneAxis->setChecked(one);
    // OUT2 moves to OUT1's axis, or back to its own.
    for (QLineSeries* series : m_series[1]) {
        series->detachAxis(m_axisY[one ? 1 : 0]);
        series->attachAxis(m_axisY[one ? 0 : 1]);
    }
    for (QLineSeries* series : m_limitLines[1]) {
        series->detachAxis(m_axisY[one ? 1 : 0]);
        series->attachAxis(m_axisY[one ? 0 : 1]);
    }
    m_axisY[1]->setVisible(!one);
    m_axisY[0]->setTitleText(one ? tr("OUT1, OUT2") : OutName(0));
    // While following, the ranges are computed anew, joint or separate. Otherwise the viewports
    // stay as they are: OUT2's own range rests in its viewport while OUT1's is shown for both, and
    // returns with its axis.
    if (m_following) {
        FitValues();
    } else {
        ShowViewport();
    }
}

void CLiveView::Refresh() {
    const LiveSession& session = m_doc->Session();
    m_pause->setText(m_doc->IsPaused() ? tr("Resu&me") : tr("&Pause"));
    m_status->setText(QString::fromStdString(session.StatusText(m_doc->IsPaused())));
    QStringList limits;
    for (int out = 0; out < kLiveOutputs; ++out) {
        // NaN is a limit that isn't known and shows as a dash: no lower limit and an upper one of
        // 1.5 read "OUT1 - .. 1.500000".
        const DecisionLimits l = session.Limits(out);
        limits << tr("%1 %2 .. %3")
                      .arg(OutName(out))
                      .arg(std::isnan(l.lower) ? QStringLiteral("-") : QString::number(l.lower, 'f', 6))
                      .arg(std::isnan(l.upper) ? QStringLiteral("-") : QString::number(l.upper, 'f', 6));
    }
    // A failed read is added behind the limits the session holds and does not replace them.
    m_limits->setText(tr("Limits: %1").arg(limits.join(QStringLiteral(", "))) +
                      (session.LimitsResult() ? tr(" (read failed: result %1)").arg(session.LimitsResult())
                                              : QString()));
    for (int out = 0; out < kLiveOutputs; ++out) {
        m_values[out]->setText(QString::fromStdString(session.ValueText(out)));
        // Before the first sample a default output stands in, so Latest isn't asked for a sample
        // that doesn't exist.
        const LiveOutput latest = session.HasSample() ? session.Latest().out[out] : LiveOutput{};
        for (size_t l = 0; l < kLiveLampCount; ++l) {
            m_lamps[out][l]->SetLit(LampLit(latest, static_cast<LiveLamp>(l)));
        }
        const OutputStatistics window = session.WindowStats(out);
        const OutputStatistics total = session.TotalStats(out);
        for (size_t s = 0; s < kLiveStatisticCount; ++s) {
            const auto statistic = static_cast<LiveStatistic>(s);
            m_stats[out][s]->setText(QString::fromStdString(LiveStatisticText(window, statistic)));
            m_stats[out][s + kLiveStatisticCount]->setText(QString::fromStdString(LiveStatisticText(total, statistic)));
        }
    }
    // New samples move the end of the time axis while following, so the ranges are set again,
    // which also redraws. With a held view the axes stay and the points alone are renewed.
    if (m_following) {
        FitValues();
    } else {
        Redraw();
    }
    // The pointer may rest while the chart moves on beneath it, so the same place can now mean
    // another sample.
    ShowCursorAt(m_cursorAt);
}

void CLiveView::FitValues() {
    if (!m_following) {
        return;
    }
    // The span ending at the newest read; each value axis its outputs' values and limits.
    const LiveSession& session = m_doc->Session();
    const double end = session.ChartEnd();
    // Starting reversed, the first finite value becomes both ends. A slot that gets none stays
    // reversed, and PaddedRange turns it into -1 to 1.
    std::array<double, kLiveOutputs> low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (int out = 0; out < kLiveOutputs; ++out) {
        const int axis = m_oneAxisShown ? 0 : out;
        const OutputStatistics s = session.WindowStats(out);
        const DecisionLimits l = session.Limits(out);
        // Limits count too, so their lines stay in sight. With one axis, OUT1 values of 1 to 2 and
        // an OUT2 limit of 5 give 1 to 5 before padding.
        for (double v : {s.min, s.max, l.lower, l.upper}) {
            if (std::isfinite(v)) {
                low[axis] = std::min(low[axis], v);
                high[axis] = std::max(high[axis], v);
            }
        }
    }
    for (int out = 0; out < kLiveOutputs; ++out) {
        const int axis = m_oneAxisShown ? 0 : out;
        // With the newest read at 90 s and a span of 60 s, both viewports show 30 to 90. On one
        // axis both also get slot 0's value range, as slot 1 was never filled.
        m_viewport[out].Show({end - session.Span(), end}, PaddedRange(low[axis], high[axis]));
    }
    ShowViewport();
}

void CLiveView::ShowViewport() {
    // Both viewports hold the same time range, because FitValues and Viewport change them
    // together; the first can speak for both.
    const AxisRange time = m_viewport[0].Range(PlotAxis::Points);
    m_axisX->setRange(time.from, time.to);
    for (int out = 0; out < kLiveOutputs; ++out) {
        const AxisRange values = m_viewport[m_oneAxisShown ? 0 : out].Range(PlotAxis::Values);
        m_axisY[out]->setRange(values.from, values.to);
    }
    // Needed here because the axes' rangeChanged signals place ticks and do not fetch points.
    Redraw();
}

void CLiveView::Redraw() {
    const LiveSession& session = m_doc->Session();
    const double from = m_axisX->min(), to = m_axisX->max();
    // Counted in device pixels: a plot 600 wide at a ratio of 1.5 asks for 900 columns. The lower
    // bound of 1 covers a plot area that has no width yet.
    const int columns = std::max(1, static_cast<int>(m_chart->plotArea().width() * devicePixelRatioF()));
    for (int out = 0; out < kLiveOutputs; ++out) {
        const PlotRuns runs = session.ChartRuns(out, from, to, columns);
        // The points of all runs lie in one list, and ends[i] is one past the last point of run i:
        // ends of 3 and 5 mean points 0 to 2 and 3 to 4. Each run gets its own series, so no line
        // is drawn across the gap between two runs.
        size_t begin = 0;
        for (size_t i = 0; i < runs.ends.size(); ++i) {
            if (i == m_series[out].size()) {
                m_series[out].push_back(NewSeries(out, false));
                // One legend entry per output.
                for (QLegendMarker* marker : m_chart->legend()->markers(m_series[out].back())) {
                    marker->setVisible(false);
                }
            }
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(runs.ends[i] - begin));
            for (size_t p = begin; p < runs.ends[i]; ++p) {
                points.append(QPointF(runs.points[p].x, runs.points[p].y));
            }
            // Replacing the whole list updates the chart once, where clearing and appending would
            // do so point by point.
            m_series[out][i]->replace(points);
            // A single point has no line to draw, so it would be invisible without its marker.
            m_series[out][i]->setPointsVisible(points.size() == 1);
            begin = runs.ends[i];
        }
        // Series left from a draw with more runs must be emptied, or their old lines would stay on
        // the chart.
        for (size_t i = runs.ends.size(); i < m_series[out].size(); ++i) {
            if (m_series[out][i]->count() > 0) {
                m_series[out][i]->clear();
            }
        }
        const DecisionLimits l = session.Limits(out);
        for (auto [series, value] : {std::pair{m_limitLines[out][0], l.upper}, std::pair{m_limitLines[out][1], l.lower}}) {
            if (std::isfinite(value)) {
                // The line spans just the visible time, so its ends are set again at each redraw.
                series->replace(QList<QPointF>{QPointF(from, value), QPointF(to, value)});
            } else if (series->count() > 0) {
                series->clear();
            }
        }
    }
}

void CLiveView::ResetZoom() {
    // Has to be set first: FitValues returns at once when not following.
    m_following = true;
    FitValues();
}

void CLiveView::Viewport(const std::function<void(PlotViewport&)>& change) {
    // Cleared so that the next Refresh doesn't fit the axes again and undo the change.
    m_following = false;
    for (PlotViewport& viewport : m_viewport) {
        // Runs once per output, so the change must do the same to the time range each time;
        // otherwise the two viewports would drift apart.
        change(viewport);
    }
    ShowViewport();
}

void CLiveView::ShowCursorAt(QPointF fraction) {
    // Kept so that Refresh can renew the text without a mouse move.
    m_cursorAt = fraction;
    const double time = m_viewport[0].ValueAt(PlotAxis::Points, fraction.x());
    // A time that isn't finite skips the search, and the text is then cleared just as when no
    // sample is found.
    const LiveSample* sample = std::isfinite(time) ? m_doc->Session().NearestSample(time) : nullptr;
    if (!sample) {
        m_cursor->clear();
        return;
    }
    QStringList outs;
    for (int out = 0; out < kLiveOutputs; ++out) {
        const LiveOutput& o = sample->out[out];
        // An empty judgement leaves no trailing space: a value of 1.5 then reads "OUT1 1.500000".
        const QString judgement = QString::fromLatin1(Judgement(o));
        outs << QStringLiteral("%1 %2%3")
                    .arg(OutName(out))
                    .arg(std::isnan(o.value) ? tr("no value") : QString::number(o.value, 'f', 6))
                    .arg(judgement.isEmpty() ? QString() : QStringLiteral(" ") + judgement);
    }
    m_cursor->setText(tr("%1 s: %2").arg(sample->time, 0, 'f', 3).arg(outs.join(QStringLiteral(", "))));
}

void CLiveView::Print(QPrinter* printer) {
    QPainter painter(printer);
    // Prints the chart as it is on screen, zoom included, without the statistics beside it. By
    // default render keeps the proportions, so the picture is scaled to fit the page and not
    // stretched.
    m_view->render(&painter, QRectF(painter.viewport()), m_view->viewport()->rect());
}

bool CLiveView::SaveCsv(const QString& path) {
    // A cancelled dialog gives an empty name, which ends the return expression before anything is
    // serialised or written.
    const QString name = !path.isEmpty() ? path
                                         : QFileDialog::getSaveFileName(this, tr("Save as CSV"), tr("live.csv"),
                                                                        tr("CSV files (*.csv);;All Files (*)"));
    // A failed save has told the operator why.
    return !name.isEmpty() && SaveFileAtomically(name, m_doc->Serialize());
}
