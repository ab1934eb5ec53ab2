#include "results/plot_window.h"

#include "console_core/plot_decimation.h"
#include "results/points_csv.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// One wheel notch zooms by this factor.
constexpr double kWheelZoom = 0.8;

// The chart view with the plot's mouse and keys: the wheel zooms around the
// cursor (Ctrl: the value axis), a left drag zooms to its box, a middle or
// Shift+left drag pans, a right click zooms out, the arrow keys pan, Home resets.
class PlotChartView : public QChartView {
public:
    PlotChartView(QChart* chart, CPlotView* plot) : QChartView(chart), m_plot(plot) {
        setRubberBand(QChartView::RectangleRubberBand);
        setRenderHint(QPainter::Antialiasing, false);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(CPlotView::tr("Wheel: zoom the point axis (Ctrl: the value axis)\n"
                                 "Drag: zoom to a box; right click: zoom out\n"
                                 "Middle or Shift+drag, arrow keys: pan\nHome: reset"));
    }

protected:
    QPointF ValueAt(QPointF viewPos) const {
        return chart()->mapToValue(chart()->mapFromScene(mapToScene(viewPos.toPoint())));
    }

    void wheelEvent(QWheelEvent* event) override {
        const double notches = event->angleDelta().y() / 120.0;
        if (notches == 0) {
            return;
        }
        const QPointF at = ValueAt(event->position());
        const bool values = event->modifiers() & Qt::ControlModifier;
        m_plot->ZoomAround(values ? Qt::Vertical : Qt::Horizontal, values ? at.y() : at.x(),
                           std::pow(kWheelZoom, notches));
        event->accept();
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton ||
            (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier)) {
            m_panFrom = event->position();
            m_panning = true;
            setCursor(Qt::ClosedHandCursor);
            event->accept();
            return;
        }
        QChartView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_panning) {
            const QPointF step = event->position() - m_panFrom;
            m_panFrom = event->position();
            chart()->scroll(-step.x(), step.y());
        }
        if (chart()->plotArea().contains(chart()->mapFromScene(mapToScene(event->position().toPoint())))) {
            m_plot->ShowCursorAt(ValueAt(event->position()));
        } else {
            m_plot->ShowCursorAt(QPointF(NAN, NAN));
        }
        QChartView::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_panning) {
            m_panning = false;
            unsetCursor();
            event->accept();
            return;
        }
        QChartView::mouseReleaseEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        m_plot->ShowCursorAt(QPointF(NAN, NAN));
        QChartView::leaveEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const QRectF area = chart()->plotArea();
        switch (event->key()) {
        case Qt::Key_Left: chart()->scroll(-area.width() / 10, 0); break;
        case Qt::Key_Right: chart()->scroll(area.width() / 10, 0); break;
        case Qt::Key_Up: chart()->scroll(0, area.height() / 10); break;
        case Qt::Key_Down: chart()->scroll(0, -area.height() / 10); break;
        case Qt::Key_Home: m_plot->ResetZoom(); break;
        default: QChartView::keyPressEvent(event); return;
        }
        event->accept();
    }

private:
    CPlotView* m_plot;
    QPointF m_panFrom;
    bool m_panning = false;
};

std::pair<double, double> PaddedRange(double low, double high) {
    if (!(low <= high)) {
        return {0, 1};  // no point is a number
    }
    const double pad = high > low ? (high - low) * 0.05 : std::max(std::abs(low) * 0.05, 1e-6);
    return {low - pad, high + pad};
}

// Ticks at round numbers (1, 2 or 5 times a power of ten), some five to ten of them,
// labelled with as many decimals as the step needs.
void PlaceRoundTicks(QValueAxis* axis, bool integers) {
    const double span = axis->max() - axis->min();
    if (!(span > 0) || !std::isfinite(span)) {
        return;
    }
    const double power = std::pow(10.0, std::floor(std::log10(span / 5)));
    double step = power;
    for (const double multiple : {2.0, 5.0, 10.0}) {
        if (span / step > 10) {
            step = power * multiple;
        }
    }
    if (integers) {
        step = std::max(step, 1.0);
    }
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 10);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

}  // namespace

QByteArray CPlotDoc::Serialize() const { return QByteArray::fromStdString(PointsCsv(m_listing->points)); }

CPlotView::CPlotView(CPlotDoc* document, QWidget* parent)
    : QWidget(parent), m_chart(new QChart), m_axisX(new QValueAxis(this)), m_axisY(new QValueAxis(this)),
      m_cursor(new QLabel(this)) {
    if (document) {
        m_points = document->GetListing().points;
    }
    // A listing comes in point order; an edited one may not.
    const auto byNumber = [](const ListingPoint& a, const ListingPoint& b) { return a.number < b.number; };
    if (!std::is_sorted(m_points.begin(), m_points.end(), byNumber)) {
        std::stable_sort(m_points.begin(), m_points.end(), byNumber);
    }

    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(4, 4, 12, 4));
    m_axisX->setTitleText(tr("Point number"));
    m_axisY->setTitleText(tr("Value"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_view = new PlotChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("chart"));

    auto* reset = new QPushButton(tr("&Reset zoom"), this);
    reset->setObjectName(QStringLiteral("reset"));
    reset->setFocusPolicy(Qt::NoFocus);
    connect(reset, &QPushButton::clicked, this, &CPlotView::ResetZoom);
    m_cursor->setObjectName(QStringLiteral("cursor"));
    m_cursor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->setSpacing(12);
    bar->addWidget(reset);
    bar->addWidget(m_cursor, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);

    // Every change of the visible points or of the plot's width draws afresh.
    connect(m_axisX, &QValueAxis::rangeChanged, this, &CPlotView::Redraw);
    connect(m_axisX, &QValueAxis::rangeChanged, this, [this] { PlaceRoundTicks(m_axisX, true); });
    connect(m_axisY, &QValueAxis::rangeChanged, this, [this] { PlaceRoundTicks(m_axisY, false); });
    connect(m_chart, &QChart::plotAreaChanged, this, &CPlotView::Redraw);
    ResetZoom();
}

CPlotView::~CPlotView() {
    // The chart goes with the view, after this object's points: it must not ask for a redraw then.
    for (QObject* sender : std::initializer_list<QObject*>{m_chart, m_axisX, m_axisY}) {
        sender->disconnect(this);
    }
}

std::vector<QLineSeries*> CPlotView::Runs() const {
    std::vector<QLineSeries*> runs;
    std::copy_if(m_series.begin(), m_series.end(), std::back_inserter(runs),
                 [](const QLineSeries* series) { return series->count() > 0; });
    return runs;
}

void CPlotView::ResetZoom() {
    double low = INFINITY, high = -INFINITY;
    for (const ListingPoint& point : m_points) {
        if (!std::isnan(point.value)) {
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
    }
    const auto [yFrom, yTo] = PaddedRange(low, high);
    m_axisY->setRange(yFrom, yTo);
    if (m_points.empty()) {
        m_axisX->setRange(0, 1);
    } else if (m_points.front().number == m_points.back().number) {
        m_axisX->setRange(m_points.front().number - 1.0, m_points.back().number + 1.0);
    } else {
        m_axisX->setRange(m_points.front().number, m_points.back().number);
    }
}

void CPlotView::ZoomAround(Qt::Orientation axis, double value, double factor) {
    QValueAxis* zoomed = axis == Qt::Horizontal ? m_axisX : m_axisY;
    if (!std::isfinite(value) || !(factor > 0)) {
        return;
    }
    const double from = value - (value - zoomed->min()) * factor;
    const double to = value + (zoomed->max() - value) * factor;
    // Closer than this, neighbouring doubles run out and the axis would stall.
    if (to - from > 1e-9 * std::max(1.0, std::abs(value))) {
        zoomed->setRange(from, to);
    }
}

QString CPlotView::CursorText() const { return m_cursor->text(); }

void CPlotView::ShowCursorAt(QPointF value) {
    if (m_points.empty() || !std::isfinite(value.x())) {
        m_cursor->clear();
        return;
    }
    // The point whose number is nearest to the cursor.
    const auto next = std::lower_bound(m_points.begin(), m_points.end(), value.x(),
                                       [](const ListingPoint& point, double x) { return point.number < x; });
    auto nearest = next == m_points.end() ? next - 1 : next;
    if (next != m_points.begin() && next != m_points.end() &&
        value.x() - (next - 1)->number < next->number - value.x()) {
        nearest = next - 1;
    }
    const std::string text = FormatPointValue(nearest->value);
    m_cursor->setText(
        tr("Point %1: %2").arg(nearest->number).arg(text.empty() ? tr("not a number") : QString::fromStdString(text)));
}

void CPlotView::Redraw() {
    const int columns = std::max(1, static_cast<int>(m_chart->plotArea().width() * devicePixelRatioF()));
    const PlotRuns runs = DecimatePoints(m_points, m_axisX->min(), m_axisX->max(), columns);
    size_t begin = 0;
    for (size_t i = 0; i < runs.ends.size(); ++i) {
        if (i == m_series.size()) {
            auto* series = new QLineSeries(this);
            QPen pen(QColor(0x20, 0x60, 0xb0));
            pen.setWidth(1);
            series->setPen(pen);
            series->setMarkerSize(4);
            m_chart->addSeries(series);
            series->attachAxis(m_axisX);
            series->attachAxis(m_axisY);
            m_series.push_back(series);
        }
        const size_t end = runs.ends[i];
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(end - begin));
        for (size_t p = begin; p < end; ++p) {
            points.append(QPointF(runs.points[p].x, runs.points[p].y));
        }
        m_series[i]->replace(points);
        // A point between two gaps has no line to show it.
        m_series[i]->setPointsVisible(end - begin == 1);
        begin = end;
    }
    for (size_t i = runs.ends.size(); i < m_series.size(); ++i) {
        if (m_series[i]->count() > 0) {
            m_series[i]->clear();
        }
    }
}

void CPlotView::Print(QPrinter* printer) {
    QPainter painter(printer);
    m_view->render(&painter, QRectF(painter.viewport()), m_view->viewport()->rect());
}
