#pragma once
// A listing: the text a buffered-data read or the buffering procedure shows,
// together with the points it lists. Whoever makes a listing fills both, so
// that a plot or a CSV file takes the points as they are and never reads
// them back from the text; only a text from elsewhere (a file opened from
// disk) is parsed, once, by ParseListing.
//
// Texts are bytes: each char is the character of the same code (Latin-1), as
// a face shows them. Listings are built with "\n" line ends; a field shows
// them with "\r\n" (ShownListing).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ListingPoint {
    uint32_t number;
    double value;  // NaN when the point's text is not a number (an alarm text, a cut field)
};

struct Listing {
    std::string text;                  // "\n" line ends
    std::string title;                 // the text's first line
    std::vector<ListingPoint> points;  // in the listing's order; empty when it lists none
};

// Kept listings are shared between a page field, a Result window and its plots.
using ListingRef = std::shared_ptr<const Listing>;

// The listing as a field shows it: every "\n" becomes "\r\n".
std::string ShownListing(std::string_view listing);

// The points of a normal, rapid, binary or procedure listing, with any line
// ends (LF, CR LF, CR). A text that is not such a listing, or lists no points
// (a failed read has no column header), gives a Listing without points.
// Lines after the column header that do not start with a point number are
// passed over. text keeps the given text as it stands.
Listing ParseListing(std::string_view text);

// A listing's value text as a number: optional sign, digits, optional
// decimals, "." as decimal mark whatever the locale. NaN for anything else.
double ParsePointValue(std::string_view text);
