#include "console_core/plot_decimation.h"

#include <algorithm>
#include <cmath>

namespace {

class RunBuilder {
public:
    explicit RunBuilder(size_t capacity) { m_runs.points.reserve(capacity); }
    void Add(const ListingPoint& point) { m_runs.points.push_back({static_cast<double>(point.number), point.value}); }
    void Break() {
        if (m_runs.points.size() > (m_runs.ends.empty() ? 0 : m_runs.ends.back())) {
            m_runs.ends.push_back(m_runs.points.size());
        }
    }
    // Adds a point, or breaks the run at one that is not a number.
    void AddOrBreak(const ListingPoint& point) { std::isnan(point.value) ? Break() : Add(point); }
    PlotRuns Take() {
        Break();
        return std::move(m_runs);
    }

private:
    PlotRuns m_runs;
};

}  // namespace

PlotRuns DecimatePoints(const std::vector<ListingPoint>& sorted, double from, double to, int columns) {
    const auto byNumber = [](const ListingPoint& point, double x) { return point.number < x; };
    auto first = std::lower_bound(sorted.begin(), sorted.end(), from, byNumber);
    auto last = std::lower_bound(first, sorted.end(), std::nextafter(to, INFINITY), byNumber);
    // The neighbours outside the range.
    const auto begin = first == sorted.begin() ? first : first - 1;
    const auto end = last == sorted.end() ? last : last + 1;
    columns = std::max(columns, 1);

    if (last - first <= 2 * static_cast<std::ptrdiff_t>(columns) || !(to > from)) {
        RunBuilder runs(static_cast<size_t>(end - begin));
        std::for_each(begin, end, [&](const ListingPoint& point) { runs.AddOrBreak(point); });
        return runs.Take();
    }

    RunBuilder runs(2 * static_cast<size_t>(columns) + 4);
    if (begin != first) {
        runs.AddOrBreak(*begin);
    }
    // Slices laid from point 0 rather than from the range's edge: a pan moves the range, not the slices,
    // so the drawn line keeps its shape instead of flickering.
    const double width = (to - from) / columns;
    const auto sliceOf = [width](const ListingPoint& point) { return std::floor(point.number / width); };
    auto it = first;
    while (it != last) {
        const double slice = sliceOf(*it);
        auto low = last, high = last;
        bool gap = false;
        for (; it != last && sliceOf(*it) == slice; ++it) {
            if (std::isnan(it->value)) {
                gap = true;
                continue;
            }
            if (low == last || it->value < low->value) {
                low = it;
            }
            if (high == last || it->value > high->value) {
                high = it;
            }
        }
        if (gap) {
            runs.Break();
        }
        if (low != last) {
            runs.Add(low < high ? *low : *high);
            if (low != high) {
                runs.Add(low < high ? *high : *low);
            }
        }
        if (gap) {
            runs.Break();
        }
    }
    if (end != last) {
        runs.AddOrBreak(*last);
    }
    return runs.Take();
}
