#include "console_core/points_csv.h"

#include <charconv>
#include <cmath>

std::string FormatPointValue(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    if (value == 0) {
        value = 0;  // no "-0"
    }
    char text[400];  // the longest fixed-point double
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string PointsCsv(const std::vector<ListingPoint>& points) {
    std::string csv = "point,value\r\n";
    // Point number, comma, a value of a dozen characters, CR LF.
    csv.reserve(csv.size() + points.size() * 24);
    char number[10];
    for (const ListingPoint& point : points) {
        csv.append(number, std::to_chars(number, number + sizeof number, point.number).ptr);
        csv += ',';
        csv += FormatPointValue(point.value);
        csv += "\r\n";
    }
    return csv;
}
