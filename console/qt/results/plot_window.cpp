/*
 * Shows a listing's points as a chart, with one line series per unbroken run of points.
 * PlotViewport holds the ranges in sight: mouse, keys and the reset button change it, ShowViewport
 * copies it to the axes, and the axes' signals then lead to Redraw and new ticks. Redraw thins the
 * points to the plot's width and spreads them over a pool of series that grows when needed and is
 * reused.
 */
#include "results/plot_window.h"

#include "console_core/plot_decimation.h"
#include "console_core/plot_viewport.h"
#include "results/points_csv.h"
#include "results/viewport_chart_view.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

}  // namespace

QByteArray CPlotDoc::Serialize() const { return QByteArray::fromStdString(PointsCsv(m_listing->points)); }

CPlotView::CPlotView(CPlotDoc* document, QWidget* parent)
    : QWidget(parent), m_chart(new QChart), m_axisX(new QValueAxis(this)), m_axisY(new QValueAxis(this)),
      m_cursor(new QLabel(this)) {
    // Without a document the view is built all the same, with no points.
    if (document) {
        // This is a copy, so the sorting below leaves the shared listing in its own order.
        m_points = document->GetListing().points;
    }
    SortByNumber(m_points);

    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(4, 4, 12, 4));
    m_axisX->setTitleText(tr("Point number"));
    m_axisY->setTitleText(tr("Value"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_view = new ViewportChartView(m_chart, this,
                                   tr("Wheel: zoom the point axis (Ctrl: the value axis)\n"
                                      "Drag: zoom to a box; right click: zoom out\n"
                                      "Middle or Shift+drag, arrow keys: pan\nHome: reset"));
    m_view->setObjectName(QStringLiteral("chart"));

    auto* reset = new QPushButton(tr("&Reset zoom"), this);
    reset->setObjectName(QStringLiteral("reset"));
    // A click on the button must not take the keyboard focus from the chart, whose keys pan and
    // zoom.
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
    // This comes after the connections, so that the range changes it causes already reach Redraw
    // and the tick placement.
    ResetZoom();
}

CPlotView::~CPlotView() {
    // The chart goes with the view, after this object's points: it must not ask for a redraw then.
    for (QObject* sender : std::initializer_list<QObject*>{m_chart, m_axisX, m_axisY}) {
        sender->disconnect(this);
    }
}

// Redraw empties surplus series but keeps them in m_series, so those without points are filtered
// out here.
std::vector<QLineSeries*> CPlotView::Runs() const {
    std::vector<QLineSeries*> runs;
    std::copy_if(m_series.begin(), m_series.end(), std::back_inserter(runs),
                 [](const QLineSeries* series) { return series->count() > 0; });
    return runs;
}

void CPlotView::ResetZoom() {
    m_viewport.ShowAll(m_points);
    ShowViewport();
}

// The callback edits m_viewport in place. The axes follow only through ShowViewport, so a change
// made to m_viewport by another way would not be seen.
void CPlotView::Viewport(const std::function<void(PlotViewport&)>& change) {
    change(m_viewport);
    ShowViewport();
}

void CPlotView::ShowViewport() {
    const AxisRange points = m_viewport.Range(PlotAxis::Points), values = m_viewport.Range(PlotAxis::Values);
    // A change of the value axis only places its ticks anew, while one of the point axis also runs
    // Redraw, which then finds the value range already set.
    m_axisY->setRange(values.from, values.to);
    m_axisX->setRange(points.from, points.to);
}

QString CPlotView::CursorText() const { return m_cursor->text(); }

void CPlotView::ShowCursorAt(QPointF fraction) {
    // NaN stands for a cursor off the plot: it must not reach ValueAt, and it ends in an empty
    // label.
    const std::optional<ListingPoint> nearest =
        std::isfinite(fraction.x()) ? NearestPoint(m_points, m_viewport.ValueAt(PlotAxis::Points, fraction.x()))
                                    : std::nullopt;
    if (!nearest) {
        m_cursor->clear();
        return;
    }
    m_cursor->setText(QString::fromStdString(PointCursorText(*nearest)));
}

void CPlotView::Redraw() {
    // Columns are counted in device pixels: a plot 800 wide at a ratio of 1.5 gets 1200. There is
    // at least one, even while the plot area has no width.
    const int columns = std::max(1, static_cast<int>(m_chart->plotArea().width() * devicePixelRatioF()));
    const PlotRuns runs = DecimatePoints(m_points, m_axisX->min(), m_axisX->max(), columns);
    size_t begin = 0;
    // Each entry of ends is the index just past its run's last point. With ends of 3, 4 and 9 the
    // runs are points 0 to 2, point 3 alone, and points 4 to 8.
    for (size_t i = 0; i < runs.ends.size(); ++i) {
        if (i == m_series.size()) {
            auto* series = new QLineSeries(this);
            QPen pen(QColor(0x20, 0x60, 0xb0));
            pen.setWidth(1);
            series->setPen(pen);
            series->setMarkerSize(4);
            // The series has to be in the chart before the axes can be attached to it.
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
        // One replace swaps all the points at once, where appending them singly to the series
        // would signal a change for each.
        m_series[i]->replace(points);
        // A point between two gaps has no line to show it.
        m_series[i]->setPointsVisible(end - begin == 1);
        begin = end;
    }
    // Runs can become fewer, as when gaps move out of sight. The series left over would go on
    // showing old points, so they are emptied and wait for reuse.
    for (size_t i = runs.ends.size(); i < m_series.size(); ++i) {
        if (m_series[i]->count() > 0) {
            m_series[i]->clear();
        }
    }
}

void CPlotView::Print(QPrinter* printer) {
    QPainter painter(printer);
    // What the view shows on screen is scaled to the page, with its proportions kept, as that is
    // the default of render.
    m_view->render(&painter, QRectF(painter.viewport()), m_view->viewport()->rect());
}
