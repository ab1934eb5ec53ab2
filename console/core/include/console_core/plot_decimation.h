#pragma once
// What a plot draws of many points: at most a minimum and a maximum per
// pixel column, split into runs wherever a point is not a number, so that a
// line never bridges a gap and a pan never waits on 100 000 points.

#include "console_core/listing.h"

#include <cstddef>
#include <vector>

struct PlotPoint {
    double x;  // the point number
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
