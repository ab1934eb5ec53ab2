#pragma once
// The part of a plot in sight: a range of point numbers across and a range
// of values up, with the zoom, pan and reset rules that every plot of the
// console follows, and the point nearest to the cursor. A face maps its
// pixels to fractions of the plot area and its keys and wheel to the calls
// below; it draws what Range() says and never changes a range itself.

#include "console_core/listing.h"

#include <optional>
#include <string>
#include <vector>

enum class PlotAxis { Points, Values };

struct AxisRange {
    double from = 0;
    double to = 1;
    double Span() const { return to - from; }
    bool operator==(const AxisRange&) const = default;
};

// The keys a plot answers; each face maps its own key codes to these.
enum class PlotKey { Left, Right, Up, Down, ZoomIn, ZoomOut, Reset };

class PlotViewport {
public:
    // One wheel notch or one zoom key zooms in by this factor (its inverse zooms out).
    static constexpr double kZoomStep = 0.8;
    // One arrow key moves the view by this fraction of its span.
    static constexpr double kPanStep = 0.1;
    // A reset leaves this fraction of the value span free above and below the values.
    static constexpr double kValuePad = 0.05;
    // No zoom leaves a wider span than this, far beyond any number or value a
    // controller gives, so that a face's pixel arithmetic stays exact.
    static constexpr double kLargestSpan = 1e12;

    // Both axes show every point of sorted (by number): the points axis from the
    // first number to the last (one either side of a single point, 0 to 1 for
    // none), the values axis their range padded by kValuePad (0 to 1 when no
    // point is a number).
    void ShowAll(const std::vector<ListingPoint>& sorted);

    // Shows the given ranges, as a plot that follows new points does.
    void Show(AxisRange points, AxisRange values) {
        m_points = points;
        m_values = values;
    }

    AxisRange Range(PlotAxis axis) const { return axis == PlotAxis::Points ? m_points : m_values; }

    // Zooms an axis around value by factor (below 1 zooms in). A zoom that
    // would leave less than the axis's smallest span, or no finite range,
    // (or more than kLargestSpan) changes nothing and returns false.
    bool ZoomAround(PlotAxis axis, double value, double factor);
    // Moves an axis by fraction of its span (positive: towards higher numbers).
    void Pan(PlotAxis axis, double fraction);
    // Shows the box between two corners, in axis values, in any order. A box
    // narrower than an axis's smallest span keeps that axis as it was.
    void ZoomToBox(double number1, double value1, double number2, double value2);

    // Wheel notches (positive: away from the operator, which zooms in) at the
    // given fractions (0 left or bottom, 1 right or top) of the plot area: the
    // points axis around the cursor, or the values axis when valuesAxis.
    void Wheel(double notches, double fractionAcross, double fractionUp, bool valuesAxis);
    // A key; Reset shows every point of sorted again.
    void Key(PlotKey key, const std::vector<ListingPoint>& sorted);

    // The axis value at a fraction of the plot area along that axis.
    double ValueAt(PlotAxis axis, double fraction) const;
    // The fraction of the plot area at which an axis value lies (outside 0..1 when out of sight).
    double FractionOf(PlotAxis axis, double value) const;

private:
    AxisRange m_points;
    AxisRange m_values;
};

// The smallest span a zoom leaves on an axis: one point number across; up,
// a span still far above the spacing of neighbouring doubles around value.
double SmallestSpan(PlotAxis axis, double value);

// Sorts points by number, keeping the order of equal numbers (an edited listing may repeat one).
void SortByNumber(std::vector<ListingPoint>& points);

// The point of sorted (by number) whose number is nearest to number (the lower
// on a tie); nullopt when there is none or number is not finite.
std::optional<ListingPoint> NearestPoint(const std::vector<ListingPoint>& sorted, double number);

// "Point N: value" for the cursor's point, "not a number" standing for a value that is none.
std::string PointCursorText(const ListingPoint& point);
