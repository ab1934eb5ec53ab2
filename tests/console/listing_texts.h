#pragma once
// The core's listings as the console's widgets show them.

#include "base/latin1.h"
#include "console_core/buffer_listings.h"
#include "console_core/listing.h"
#include "console_core/plot_decimation.h"
#include "console_core/points_csv.h"
#include "console_core/text_routines.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace console_test {

inline QString Shown(std::string_view listing) { return FromLatin1(ShownListing(listing)); }
inline QString Shown(const Listing& listing) { return Shown(listing.text); }

// The points of a text read from elsewhere; none when it lists no points.
// A paragraph or line separator, as a text edit holds its lines, is a line end.
inline std::optional<Listing> ParseListingPoints(QString text) {
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    Listing listing = ParseListing(ToLatin1(text));
    if (listing.points.empty()) {
        return std::nullopt;
    }
    return listing;
}

inline std::vector<QPointF> QPointsOf(const PlotRuns& runs) {
    std::vector<QPointF> points;
    for (const PlotPoint& point : runs.points) {
        points.emplace_back(point.x, point.y);
    }
    return points;
}

inline QByteArray CsvOf(const std::vector<ListingPoint>& points) { return QByteArray::fromStdString(PointsCsv(points)); }

}  // namespace console_test
