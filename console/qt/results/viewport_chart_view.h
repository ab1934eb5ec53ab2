#pragma once
// The chart view of every plot window, with the plots' mouse and keys: the
// wheel zooms around the cursor (Ctrl: the value axis), a left drag zooms to
// its box, a middle or Shift+left drag pans, a right click zooms out, the
// arrow keys pan, + and - zoom, Home resets. What each does to the ranges is
// the core viewport's rule (console_core/plot_viewport.h); the window that
// shows the view applies it and draws.

#include "console_core/plot_viewport.h"

#include <QChartView>
#include <QRubberBand>

#include <functional>

// What the view asks of the window that shows it.
class ViewportHost {
public:
    virtual void ResetZoom() = 0;
    // Changes what is in sight by the viewport's rules, and shows it.
    virtual void Viewport(const std::function<void(PlotViewport&)>& change) = 0;
    // Names what lies nearest to a place in the plot area (fractions across and up); NaN clears it.
    virtual void ShowCursorAt(QPointF fraction) = 0;

protected:
    ~ViewportHost() = default;
};

class QValueAxis;

// Ticks at round numbers (1, 2 or 5 times a power of ten), some five to ten
// of them, labelled with as many decimals as the step needs.
void PlaceRoundTicks(QValueAxis* axis, bool integers);

class ViewportChartView : public QChartView {
public:
    ViewportChartView(QChart* chart, ViewportHost* host, const QString& toolTip);

protected:
    // Where a view position lies in the plot area: 0 at the left and at the bottom, 1 at the right and top.
    QPointF FractionAt(QPointF viewPos) const;
    bool InPlotArea(QPointF viewPos) const;

    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ViewportHost* m_host;
    QRubberBand m_band;
    QPointF m_panFrom;
    QPoint m_boxFrom;
    bool m_panning = false;
    bool m_boxing = false;
};
