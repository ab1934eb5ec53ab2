// The plot's viewport: what a reset shows, how zoom and pan move the ranges
// and where they stop, and which point the cursor names.

#include "console_core/plot_viewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<ListingPoint> Points(std::initializer_list<ListingPoint> points) { return points; }

TEST(PlotViewport, ShowAllCoversEveryPointAndPadsTheValues) {
    struct Case {
        std::vector<ListingPoint> sorted;
        AxisRange points, values;
    };
    const Case cases[] = {
        {{}, {0, 1}, {0, 1}},
        {Points({{7, NAN}}), {6, 8}, {0, 1}},                        // no value is a number
        {Points({{7, 2.0}}), {6, 8}, {1.9, 2.1}},                    // a flat line gets 5 % of its value
        {Points({{7, 0.0}, {8, 0.0}}), {7, 8}, {-1e-6, 1e-6}},       // even at zero
        {Points({{1, -1.0}, {5, NAN}, {9, 3.0}}), {1, 9}, {-1.2, 3.2}},
    };
    for (const Case& c : cases) {
        PlotViewport view;
        view.ShowAll(c.sorted);
        const AxisRange points = view.Range(PlotAxis::Points), values = view.Range(PlotAxis::Values);
        EXPECT_EQ(points, c.points) << c.sorted.size();
        EXPECT_NEAR(values.from, c.values.from, 1e-12) << c.sorted.size();
        EXPECT_NEAR(values.to, c.values.to, 1e-12) << c.sorted.size();
    }
}

TEST(PlotViewport, ZoomKeepsTheValueUnderTheCursorAndStopsAtTheSmallestSpan) {
    PlotViewport view;
    view.ShowAll(Points({{0, 0.0}, {100, 1.0}}));
    // A notch in at a quarter of the width keeps point 25 a quarter across.
    view.Wheel(1, 0.25, 0.5, false);
    EXPECT_NEAR(view.Range(PlotAxis::Points).from, 5, 1e-9);
    EXPECT_NEAR(view.Range(PlotAxis::Points).to, 85, 1e-9);
    EXPECT_NEAR(view.FractionOf(PlotAxis::Points, 25), 0.25, 1e-12);
    // Out again by the same notch: back where it was.
    view.Wheel(-1, 0.25, 0.5, false);
    EXPECT_NEAR(view.Range(PlotAxis::Points).from, 0, 1e-9);
    EXPECT_NEAR(view.Range(PlotAxis::Points).to, 100, 1e-9);
    // Ctrl and the wheel: the values axis, around the cursor's height.
    const AxisRange points = view.Range(PlotAxis::Points);
    view.Wheel(1, 0.5, 1.0, true);
    EXPECT_EQ(view.Range(PlotAxis::Points), points);
    EXPECT_NEAR(view.Range(PlotAxis::Values).to, 1.05, 1e-12);

    // The points axis stops at one point number across, the zoom refused whole.
    int zooms = 0;
    while (view.ZoomAround(PlotAxis::Points, 50, 0.5)) {
        ++zooms;
    }
    EXPECT_GE(view.Range(PlotAxis::Points).Span(), 1.0);
    EXPECT_LT(view.Range(PlotAxis::Points).Span(), 2.0);
    EXPECT_EQ(zooms, 6);
    // Nothing that is not a finite, positive factor around a finite value moves anything.
    const AxisRange held = view.Range(PlotAxis::Points);
    for (const auto& [value, factor] : {std::pair{double(NAN), 0.5}, {50.0, 0.0}, {50.0, -1.0}, {50.0, INFINITY}, {50.0, 1e308}}) {
        EXPECT_FALSE(view.ZoomAround(PlotAxis::Points, value, factor)) << value << " " << factor;
        EXPECT_EQ(view.Range(PlotAxis::Points), held);
    }
}

TEST(PlotViewport, KeysPanByATenthZoomAroundTheMiddleAndReset) {
    const auto sorted = Points({{0, 0.0}, {100, 10.0}});
    PlotViewport view;
    view.ShowAll(sorted);
    struct Step {
        PlotKey key;
        AxisRange points;
        AxisRange values;
    };
    const Step steps[] = {
        {PlotKey::Right, {10, 110}, {-0.5, 10.5}},
        {PlotKey::Left, {0, 100}, {-0.5, 10.5}},
        {PlotKey::Up, {0, 100}, {0.6, 11.6}},
        {PlotKey::Down, {0, 100}, {-0.5, 10.5}},
        {PlotKey::ZoomIn, {10, 90}, {-0.5, 10.5}},
        {PlotKey::ZoomOut, {0, 100}, {-0.5, 10.5}},
        {PlotKey::Right, {10, 110}, {-0.5, 10.5}},
        {PlotKey::Reset, {0, 100}, {-0.5, 10.5}},
    };
    for (const Step& step : steps) {
        view.Key(step.key, sorted);
        const AxisRange p = view.Range(PlotAxis::Points), v = view.Range(PlotAxis::Values);
        EXPECT_NEAR(p.from, step.points.from, 1e-9) << static_cast<int>(step.key);
        EXPECT_NEAR(p.to, step.points.to, 1e-9) << static_cast<int>(step.key);
        EXPECT_NEAR(v.from, step.values.from, 1e-9) << static_cast<int>(step.key);
        EXPECT_NEAR(v.to, step.values.to, 1e-9) << static_cast<int>(step.key);
    }
}

TEST(PlotViewport, BoxZoomTakesTheCornersInAnyOrderAndKeepsAnAxisTooNarrow) {
    PlotViewport view;
    view.ShowAll(Points({{0, 0.0}, {100, 10.0}}));
    view.ZoomToBox(60, 2, 20, 8);
    EXPECT_EQ(view.Range(PlotAxis::Points), (AxisRange{20, 60}));
    EXPECT_EQ(view.Range(PlotAxis::Values), (AxisRange{2, 8}));
    // A click without a drag: no axis shrinks to nothing.
    view.ZoomToBox(30, 5, 30.5, 5);
    EXPECT_EQ(view.Range(PlotAxis::Points), (AxisRange{20, 60}));
    EXPECT_EQ(view.Range(PlotAxis::Values), (AxisRange{2, 8}));
}

TEST(PlotViewport, NearestPointAndItsText) {
    const auto sorted = Points({{2, 1.5}, {4, NAN}, {10, -0.25}});
    struct Case {
        double at;
        std::optional<uint32_t> number;
    };
    const Case cases[] = {{-100, 2}, {2.9, 2}, {3, 2}, {3.1, 4}, {6.9, 4}, {7, 4}, {7.1, 10}, {1e9, 10}, {NAN, std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<ListingPoint> nearest = NearestPoint(sorted, c.at);
        ASSERT_EQ(nearest.has_value(), c.number.has_value()) << c.at;
        if (nearest) {
            EXPECT_EQ(nearest->number, *c.number) << c.at;
        }
    }
    EXPECT_FALSE(NearestPoint({}, 1));
    EXPECT_EQ(PointCursorText(sorted[0]), "Point 2: 1.5");
    EXPECT_EQ(PointCursorText(sorted[1]), "Point 4: not a number");
    EXPECT_EQ(PointCursorText(sorted[2]), "Point 10: -0.25");
}

TEST(PlotViewport, SortByNumberKeepsTheOrderOfRepeatedNumbers) {
    std::vector<ListingPoint> points = Points({{3, 1.0}, {1, 2.0}, {3, 3.0}, {2, 4.0}});
    SortByNumber(points);
    const std::vector<double> values = {points[0].value, points[1].value, points[2].value, points[3].value};
    EXPECT_EQ(values, (std::vector<double>{2.0, 4.0, 1.0, 3.0}));
}

}  // namespace
