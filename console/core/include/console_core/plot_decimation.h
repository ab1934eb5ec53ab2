#pragma once
// What a plot draws of many points: at most a minimum and a maximum per
// pixel column, split into runs wherever a point is not a number, so that a
// line never bridges a gap and a pan never waits on 100 000 points.

#include "console_core/listing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct PlotPoint {
    double x;  // the point number, or the time
    double y;
};

struct PlotRuns {
    std::vector<PlotPoint> points;
    std::vector<size_t> ends;  // run i is points[ends[i - 1] .. ends[i]), ends[-1] being 0
};

// The points of sorted (by number) that lie in [from, to], with one neighbour
// outside on either side so that the lines run on to the edges. When more
// than two per column remain, each slice of (to - from) / columns points,
// slices laid from point 0, keeps only its lowest and highest value, in their
// order; a slice holding a point that is not a number becomes a run of its own.
PlotRuns DecimatePoints(const std::vector<ListingPoint>& sorted, double from, double to, int columns);

// The same over any count points sorted by x, point i being at(i) (a PlotPoint).
template <class At>
PlotRuns DecimateRuns(size_t count, At at, double from, double to, int columns);

namespace plot_decimation_detail {

class RunBuilder {
public:
    explicit RunBuilder(size_t capacity) { m_runs.points.reserve(capacity); }
    void Add(PlotPoint point) { m_runs.points.push_back(point); }
    void Break() {
        if (m_runs.points.size() > (m_runs.ends.empty() ? 0 : m_runs.ends.back())) {
            m_runs.ends.push_back(m_runs.points.size());
        }
    }
    // Adds a point, or breaks the run at one that is not a number.
    void AddOrBreak(PlotPoint point) { std::isnan(point.y) ? Break() : Add(point); }
    PlotRuns Take() {
        Break();
        return std::move(m_runs);
    }

private:
    PlotRuns m_runs;
};

}  // namespace plot_decimation_detail

template <class At>
PlotRuns DecimateRuns(size_t count, At at, double from, double to, int columns) {
    using plot_decimation_detail::RunBuilder;
    const auto lowerBound = [&](size_t low, double x) {
        size_t high = count;
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            if (at(mid).x < x) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        return low;
    };
    const size_t first = lowerBound(0, from);
    const size_t last = lowerBound(first, std::nextafter(to, INFINITY));
    // The neighbours outside the range.
    const size_t begin = first == 0 ? first : first - 1;
    const size_t end = last == count ? last : last + 1;
    columns = std::max(columns, 1);

    if (last - first <= 2 * static_cast<size_t>(columns) || !(to > from)) {
        RunBuilder runs(end - begin);
        for (size_t i = begin; i < end; ++i) {
            runs.AddOrBreak(at(i));
        }
        return runs.Take();
    }

    RunBuilder runs(2 * static_cast<size_t>(columns) + 4);
    if (begin != first) {
        runs.AddOrBreak(at(begin));
    }
    // Slices laid from x = 0 rather than from the range's edge: a pan moves the range, not the slices,
    // so the drawn line keeps its shape instead of flickering.
    const double width = (to - from) / columns;
    const auto sliceOf = [width](PlotPoint point) { return std::floor(point.x / width); };
    size_t i = first;
    while (i != last) {
        const double slice = sliceOf(at(i));
        size_t low = last, high = last;
        PlotPoint lowPoint{}, highPoint{};
        bool gap = false;
        for (; i != last; ++i) {
            const PlotPoint point = at(i);
            if (sliceOf(point) != slice) {
                break;
            }
            if (std::isnan(point.y)) {
                gap = true;
                continue;
            }
            if (low == last || point.y < lowPoint.y) {
                low = i;
                lowPoint = point;
            }
            if (high == last || point.y > highPoint.y) {
                high = i;
                highPoint = point;
            }
        }
        if (gap) {
            runs.Break();
        }
        if (low != last) {
            runs.Add(low < high ? lowPoint : highPoint);
            if (low != high) {
                runs.Add(low < high ? highPoint : lowPoint);
            }
        }
        if (gap) {
            runs.Break();
        }
    }
    if (end != last) {
        runs.AddOrBreak(at(last));
    }
    return runs.Take();
}
