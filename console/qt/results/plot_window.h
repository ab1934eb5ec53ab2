#pragma once
// Plot windows: the points of a buffered-data listing drawn as value against
// point number, in an MDI window of their own. Points that are not numbers
// are gaps; many points are drawn as their minimum and maximum per pixel
// column, so that opening and panning 100 000 points stays quick.

#include "base/document.h"
#include "console_core/listing.h"
#include "console_core/plot_viewport.h"
#include "results/viewport_chart_view.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPrinter;
class QValueAxis;
class QChart;
class QChartView;
class QLineSeries;

// The document of a plot window: the listing's points. Saving it writes them as CSV.
class CPlotDoc : public CDocument {
    Q_OBJECT

public:
    using CDocument::CDocument;

    QByteArray Serialize() const override;

    const Listing& GetListing() const { return *m_listing; }
    void SetListing(ListingRef listing) { m_listing = std::move(listing); }

private:
    ListingRef m_listing = std::make_shared<const Listing>();
};

class CPlotView : public QWidget, public ViewportHost {
    Q_OBJECT

public:
    explicit CPlotView(CPlotDoc* document, QWidget* parent = nullptr);
    ~CPlotView() override;

    QChart* Chart() const { return m_chart; }
    QChartView* ChartView() const { return m_view; }
    QValueAxis* AxisX() const { return m_axisX; }
    QValueAxis* AxisY() const { return m_axisY; }
    // The series that hold points now, one per run between gaps.
    std::vector<QLineSeries*> Runs() const;
    // "Point N: value" of the point nearest to the cursor; empty off the plot.
    QString CursorText() const;

    // Both axes back to every point.
    void ResetZoom() override;
    // Changes what is in sight by the viewport's rules, and shows it.
    void Viewport(const std::function<void(PlotViewport&)>& change) override;
    const PlotViewport& Viewport() const { return m_viewport; }
    // Names the point nearest to a place in the plot area (fractions across and up); NaN clears it.
    void ShowCursorAt(QPointF fraction) override;
    void Print(QPrinter* printer);

private:
    void Redraw();
    void ShowViewport();

    std::vector<ListingPoint> m_points;  // sorted by point number
    PlotViewport m_viewport;
    QChart* m_chart;
    QValueAxis* m_axisX;
    QValueAxis* m_axisY;
    QChartView* m_view;
    QLabel* m_cursor;
    std::vector<QLineSeries*> m_series;  // reused from one redraw to the next
};
