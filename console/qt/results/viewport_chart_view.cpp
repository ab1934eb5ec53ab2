/*
 * Turns mouse and key events on a chart into changes of a PlotViewport. Positions become fractions
 * of the plot area, and the host runs the callbacks on its viewport and shows the result; the view
 * never sets the axes' ranges itself. A drag is either a pan or a zoom box, tracked by flags from
 * press to release. PlaceRoundTicks serves the axes separately and depends on nothing in the view.
 */
#include "results/viewport_chart_view.h"

#include <QKeyEvent>
#include <QValueAxis>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

ViewportChartView::ViewportChartView(QChart* chart, ViewportHost* host, const QString& toolTip)
    : QChartView(chart), m_host(host), m_band(QRubberBand::Rectangle, this) {
    // QChartView's own rubber band would zoom the chart without the host's viewport knowing, so
    // m_band is drawn instead.
    setRubberBand(QChartView::NoRubberBand);
    setRenderHint(QPainter::Antialiasing, false);
    // Without tracking, moves arrive only while a button is held, and the cursor text would not
    // follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(toolTip);
}

QPointF ViewportChartView::FractionAt(QPointF viewPos) const {
    const QRectF area = chart()->plotArea();
    const QPointF at = chart()->mapFromScene(mapToScene(viewPos.toPoint()));
    // Pixels count downward but the fraction counts up, hence bottom minus y. In an area 400 by
    // 200 with its left at 50 and bottom at 210, the point (150, 60) gives 0.25 and 0.75. Points
    // outside the area give values below 0 or above 1, and the minimum of 1.0 prevents a division
    // by zero.
    return {(at.x() - area.left()) / std::max(1.0, area.width()), (area.bottom() - at.y()) / std::max(1.0, area.height())};
}

bool ViewportChartView::InPlotArea(QPointF viewPos) const {
    return chart()->plotArea().contains(chart()->mapFromScene(mapToScene(viewPos.toPoint())));
}

void ViewportChartView::wheelEvent(QWheelEvent* event) {
    const QPointF at = FractionAt(event->position());
    m_host->Viewport([&](PlotViewport& view) {
        // A usual wheel notch reports 120, so one notch is 1.0 and finer wheels give parts of it.
        view.Wheel(event->angleDelta().y() / 120.0, at.x(), at.y(), event->modifiers() & Qt::ControlModifier);
    });
    event->accept();
}

void ViewportChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton ||
        (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier)) {
        m_panFrom = event->position();
        m_panning = true;
        setCursor(Qt::ClosedHandCursor);
    } else if (event->button() == Qt::LeftButton && InPlotArea(event->position())) {
        m_boxFrom = event->position().toPoint();
        m_boxing = true;
        m_band.setGeometry(QRect(m_boxFrom, QSize()));
        m_band.show();
    } else if (event->button() == Qt::RightButton) {
        m_host->Viewport([](PlotViewport& view) { view.Key(PlotKey::ZoomOut, {}); });
    }
    event->accept();
}

void ViewportChartView::mouseMoveEvent(QMouseEvent* event) {
    if (m_panning) {
        const QPointF from = FractionAt(m_panFrom), to = FractionAt(event->position());
        // The start moves along, so each event pans only by the step since the last one. Dragging
        // from fraction 0.5 to 0.6 passes -0.1.
        m_panFrom = event->position();
        m_host->Viewport([&](PlotViewport& view) {
            view.Pan(PlotAxis::Points, from.x() - to.x());
            view.Pan(PlotAxis::Values, from.y() - to.y());
        });
    }
    if (m_boxing) {
        m_band.setGeometry(QRect(m_boxFrom, event->position().toPoint()).normalized());
    }
    // This follows the pan, so that the point is looked up in the ranges now in sight.
    m_host->ShowCursorAt(InPlotArea(event->position()) ? FractionAt(event->position()) : QPointF(NAN, NAN));
    event->accept();
}

void ViewportChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_panning) {
        m_panning = false;
        unsetCursor();
    }
    if (m_boxing) {
        m_boxing = false;
        m_band.hide();
        const QPointF a = FractionAt(m_boxFrom), b = FractionAt(event->position());
        m_host->Viewport([&](PlotViewport& view) {
            // All four corners are converted with the old ranges before ZoomToBox changes them.
            // They come in the order of the drag, so the second may lie left of or below the
            // first.
            view.ZoomToBox(view.ValueAt(PlotAxis::Points, a.x()), view.ValueAt(PlotAxis::Values, a.y()),
                           view.ValueAt(PlotAxis::Points, b.x()), view.ValueAt(PlotAxis::Values, b.y()));
        });
    }
    event->accept();
}

void ViewportChartView::leaveEvent(QEvent* event) {
    m_host->ShowCursorAt(QPointF(NAN, NAN));
    QChartView::leaveEvent(event);
}

void ViewportChartView::keyPressEvent(QKeyEvent* event) {
    static constexpr std::pair<int, PlotKey> kKeys[] = {
        {Qt::Key_Left, PlotKey::Left},   {Qt::Key_Right, PlotKey::Right},  {Qt::Key_Up, PlotKey::Up},
        {Qt::Key_Down, PlotKey::Down},   {Qt::Key_Plus, PlotKey::ZoomIn},  {Qt::Key_Equal, PlotKey::ZoomIn},
        {Qt::Key_Minus, PlotKey::ZoomOut}, {Qt::Key_Home, PlotKey::Reset},
    };
    for (const auto& [code, key] : kKeys) {
        if (event->key() == code) {
            if (key == PlotKey::Reset) {
                // A reset needs the points to find the full ranges, and these are the host's, not
                // the viewport's.
                m_host->ResetZoom();
            } else {
                m_host->Viewport([key](PlotViewport& view) { view.Key(key, {}); });
            }
            event->accept();
            return;
        }
    }
    QChartView::keyPressEvent(event);
}

// Ticks at round numbers (1, 2 or 5 times a power of ten), some five to ten of them,
// labelled with as many decimals as the step needs.
void PlaceRoundTicks(QValueAxis* axis, bool integers) {
    const double span = axis->max() - axis->min();
    // Written as a negation so that NaN is caught as well; the logarithm below needs a positive,
    // finite span. The axis then keeps its ticks.
    if (!(span > 0) || !std::isfinite(span)) {
        return;
    }
    // The step starts at a power of ten and grows while it would give more than ten intervals. A
    // span of 30 starts at 1 (30 intervals), goes to 2 (15) and stops at 5 (6); a span of 70 stays
    // at 10 (7).
    const double power = std::pow(10.0, std::floor(std::log10(span / 5)));
    double step = power;
    for (const double multiple : {2.0, 5.0, 10.0}) {
        if (span / step > 10) {
            step = power * multiple;
        }
    }
    if (integers) {
        // Point numbers are whole, so a span of 3, which would get a step of 0.5, uses 1.
        step = std::max(step, 1.0);
    }
    // A step of 0.05 gives 2 decimals, and steps of 1 or more give 0. The tiny addend keeps a
    // logarithm that falls just short of a whole number, as may happen for 0.01, from adding a
    // decimal.
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 10);
    axis->setTickType(QValueAxis::TicksDynamic);
    // Anchored at 0, ticks fall on multiples of the step wherever the range begins: from 3 to 33
    // by 5 they start at 5.
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    // Only %1 is filled in here: 2 decimals make the format "%.2f".
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}
