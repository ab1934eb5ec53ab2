#pragma once
// Reading a buffered-data listing back into its points, for plots and CSV
// files: the one place that knows how the listings' point lines look.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

struct ListingPoint {
    uint32_t number;
    double value;  // NaN when the point's text is not a number (an alarm text, a cut field)
};

struct ListingPoints {
    QString title;  // the listing's first line
    std::vector<ListingPoint> points;  // in the listing's order
};

// The points of a normal, rapid, binary or procedure listing, with any line
// ends. Null when the text is not such a listing or lists no points (a failed
// read has no column header). Lines after the column header that do not
// start with a point number are passed over.
std::optional<ListingPoints> ParseListingPoints(QStringView text);

// A listing's value text as a number: optional sign, digits, optional
// decimals, "." as decimal mark whatever the locale. NaN for anything else.
double ParsePointValue(QStringView text);
