#pragma once
// Buffered points as a CSV file that spreadsheets and scripts read.

#include "console_core/listing.h"

#include <string>
#include <vector>

// A value as the CSV file and the plot's readout show it: the shortest
// fixed-point text that reads back to the same number, "." as decimal mark;
// empty for NaN.
std::string FormatPointValue(double value);

// RFC 4180: a "point,value" header, then one "number,value" record per point,
// CR LF after every record; a point that is not a number has an empty value.
std::string PointsCsv(const std::vector<ListingPoint>& points);
