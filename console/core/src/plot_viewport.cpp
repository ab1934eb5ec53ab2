#include "console_core/plot_viewport.h"

#include "console_core/points_csv.h"

#include <algorithm>
#include <cmath>

namespace {

AxisRange PaddedValues(const std::vector<ListingPoint>& sorted) {
    double low = INFINITY, high = -INFINITY;
    for (const ListingPoint& point : sorted) {
        if (std::isfinite(point.value)) {
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
    }
    if (!(low <= high)) {
        return {0, 1};  // no point is a number
    }
    // A flat line still gets room above and below it.
    const double pad = high > low ? (high - low) * PlotViewport::kValuePad
                                  : std::max(std::abs(low) * PlotViewport::kValuePad, 1e-6);
    return {low - pad, high + pad};
}

bool Acceptable(PlotAxis axis, const AxisRange& range) {
    return std::isfinite(range.from) && std::isfinite(range.to) && range.Span() <= PlotViewport::kLargestSpan &&
           range.Span() >= SmallestSpan(axis, (range.from + range.to) / 2);
}

}  // namespace

double SmallestSpan(PlotAxis axis, double value) {
    return axis == PlotAxis::Points ? 1.0 : 1e-9 * std::max(1.0, std::abs(value));
}

void PlotViewport::ShowAll(const std::vector<ListingPoint>& sorted) {
    if (sorted.empty()) {
        m_points = {0, 1};
    } else if (sorted.front().number == sorted.back().number) {
        m_points = {sorted.front().number - 1.0, sorted.back().number + 1.0};
    } else {
        m_points = {static_cast<double>(sorted.front().number), static_cast<double>(sorted.back().number)};
    }
    m_values = PaddedValues(sorted);
}

bool PlotViewport::ZoomAround(PlotAxis axis, double value, double factor) {
    AxisRange& range = axis == PlotAxis::Points ? m_points : m_values;
    if (!std::isfinite(value) || !std::isfinite(factor) || !(factor > 0)) {
        return false;
    }
    const AxisRange zoomed{value - (value - range.from) * factor, value + (range.to - value) * factor};
    if (!Acceptable(axis, zoomed)) {
        return false;
    }
    range = zoomed;
    return true;
}

void PlotViewport::Pan(PlotAxis axis, double fraction) {
    AxisRange& range = axis == PlotAxis::Points ? m_points : m_values;
    const double shift = range.Span() * fraction;
    const AxisRange moved{range.from + shift, range.to + shift};
    if (std::isfinite(shift) && std::isfinite(moved.from) && std::isfinite(moved.to)) {
        range = moved;
    }
}

void PlotViewport::ZoomToBox(double number1, double value1, double number2, double value2) {
    const AxisRange points{std::min(number1, number2), std::max(number1, number2)};
    const AxisRange values{std::min(value1, value2), std::max(value1, value2)};
    if (Acceptable(PlotAxis::Points, points)) {
        m_points = points;
    }
    if (Acceptable(PlotAxis::Values, values)) {
        m_values = values;
    }
}

void PlotViewport::Wheel(double notches, double fractionAcross, double fractionUp, bool valuesAxis) {
    if (!std::isfinite(notches) || notches == 0) {
        return;
    }
    const PlotAxis axis = valuesAxis ? PlotAxis::Values : PlotAxis::Points;
    const double fraction = std::clamp(valuesAxis ? fractionUp : fractionAcross, 0.0, 1.0);
    ZoomAround(axis, ValueAt(axis, std::isfinite(fraction) ? fraction : 0.5), std::pow(kZoomStep, notches));
}

void PlotViewport::Key(PlotKey key, const std::vector<ListingPoint>& sorted) {
    switch (key) {
    case PlotKey::Left: Pan(PlotAxis::Points, -kPanStep); break;
    case PlotKey::Right: Pan(PlotAxis::Points, kPanStep); break;
    case PlotKey::Up: Pan(PlotAxis::Values, kPanStep); break;
    case PlotKey::Down: Pan(PlotAxis::Values, -kPanStep); break;
    case PlotKey::ZoomIn: ZoomAround(PlotAxis::Points, (m_points.from + m_points.to) / 2, kZoomStep); break;
    case PlotKey::ZoomOut: ZoomAround(PlotAxis::Points, (m_points.from + m_points.to) / 2, 1 / kZoomStep); break;
    case PlotKey::Reset: ShowAll(sorted); break;
    }
}

double PlotViewport::ValueAt(PlotAxis axis, double fraction) const {
    const AxisRange range = Range(axis);
    return range.from + range.Span() * fraction;
}

double PlotViewport::FractionOf(PlotAxis axis, double value) const {
    const AxisRange range = Range(axis);
    return (value - range.from) / range.Span();
}

void SortByNumber(std::vector<ListingPoint>& points) {
    const auto byNumber = [](const ListingPoint& a, const ListingPoint& b) { return a.number < b.number; };
    // A listing comes in point order; only an edited one needs the sort.
    if (!std::is_sorted(points.begin(), points.end(), byNumber)) {
        std::stable_sort(points.begin(), points.end(), byNumber);
    }
}

std::optional<ListingPoint> NearestPoint(const std::vector<ListingPoint>& sorted, double number) {
    if (sorted.empty() || !std::isfinite(number)) {
        return std::nullopt;
    }
    const auto next = std::lower_bound(sorted.begin(), sorted.end(), number,
                                       [](const ListingPoint& point, double x) { return point.number < x; });
    if (next == sorted.begin()) {
        return *next;
    }
    if (next == sorted.end()) {
        return sorted.back();
    }
    const auto before = next - 1;
    return number - before->number <= next->number - number ? *before : *next;
}

std::string PointCursorText(const ListingPoint& point) {
    const std::string value = FormatPointValue(point.value);
    return "Point " + std::to_string(point.number) + ": " + (value.empty() ? "not a number" : value);
}
