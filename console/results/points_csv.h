#pragma once
// Buffered points as a CSV file that spreadsheets and scripts read.

#include "results/listing_points.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

class QWidget;

// A value as the CSV file and the plot's readout show it: the shortest
// fixed-point text that reads back to the same number, "." as decimal mark;
// empty for NaN.
std::string FormatPointValue(double value);

// RFC 4180: a "point,value" header, then one "number,value" record per point,
// CR LF after every record; a point that is not a number has an empty value.
QByteArray PointsCsv(const std::vector<ListingPoint>& points);

// Asks for a file name (suggested from title) and saves the points there
// atomically. False when the operator cancelled or the save failed (the
// failure has been shown).
bool SavePointsAsCsv(const ListingPoints& listing, QWidget* parent);
