#include "console_core/plot_decimation.h"

PlotRuns DecimatePoints(const std::vector<ListingPoint>& sorted, double from, double to, int columns) {
    return DecimateRuns(
        sorted.size(),
        [&sorted](size_t i) { return PlotPoint{static_cast<double>(sorted[i].number), sorted[i].value}; }, from, to,
        columns);
}
