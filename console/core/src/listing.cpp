/*
 * Turns the text of a listing into numbered points. ParseListing matches the first line against a
 * table of known titles, skips to that form's column header and then reads one point per line,
 * taking the value from between quotes or from the last comma-separated field. Text with an
 * unknown title is kept without points, and a point whose value cannot be read stays in the list
 * with NaN.
 */
#include "console_core/listing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

struct ListingForm {
    std::string_view title;
    std::string_view header;
    bool quoted;  // the value stands between double quotes; else it is the last comma-separated field
};

constexpr std::array kForms = {
    ListingForm{"Result of ZDS4_GetBufferDataNormal", "\t    Number, Data", true},
    ListingForm{"Result of ZDS4_GetBufferDataRapid", "\t    Number, Data", true},
    ListingForm{"Result of ZDS4_GetBufferBinaryData", "\t    Number,              Binary,        Float", false},
    ListingForm{"Result of Buffering procedure", "\t    Number, Data", true},
};

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Cuts the next line off text; a CR LF pair counts as one break.
std::string_view NextLine(std::string_view& text) {
    size_t end = 0;
    while (end < text.size() && !IsLineBreak(text[end])) {
        ++end;
    }
    const std::string_view line = text.substr(0, end);
    size_t next = end;
    // At the end of the text there is no break to skip, so the view just runs empty and loops over
    // it stop. For "a", CR, LF, "b" the line is "a" and "b" is left.
    if (next < text.size()) {
        next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
    }
    text.remove_prefix(next);
    return line;
}

// The point number at the start of a point line (after blanks), and the rest after its comma.
std::optional<uint32_t> PointNumber(std::string_view& line) {
    line = Trimmed(line);
    uint64_t number = 0;
    size_t i = 0;
    for (; i < line.size() && IsDigit(line[i]); ++i) {
        number = number * 10 + static_cast<uint64_t>(line[i] - '0');
        // Tested after each digit, so the number is at most 4294967295 before the next digit joins
        // and the 64-bit arithmetic cannot overflow.
        if (number > std::numeric_limits<uint32_t>::max()) {
            return std::nullopt;
        }
    }
    // The number must run up to a comma or the end of the line, so "12 ,5" is refused. A bare "12"
    // passes with nothing left after it, and its value then becomes NaN.
    if (i == 0 || (i < line.size() && line[i] != ',')) {
        return std::nullopt;
    }
    line.remove_prefix(std::min(i + 1, line.size()));
    return static_cast<uint32_t>(number);
}

double QuotedValue(std::string_view rest) {
    rest = Trimmed(rest);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return ParsePointValue(rest.substr(1, rest.size() - 2));
}

// Binary lines: four hexadecimal bytes, then the value; a line cut short has no value.
double BinaryValue(std::string_view rest) {
    // PointNumber has already cut off the comma after the number, so four bytes and a value leave
    // exactly four commas.
    if (std::count(rest.begin(), rest.end(), ',') != 4) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return ParsePointValue(Trimmed(rest.substr(rest.rfind(',') + 1)));
}

}  // namespace

// Expects bare LF breaks, since each LF gains a CR whatever stands before it; the reserve counts
// them in advance.
std::string ShownListing(std::string_view listing) {
    std::string shown;
    shown.reserve(listing.size() + static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n')));
    for (const char c : listing) {
        if (c == '\n') {
            shown += '\r';
        }
        shown += c;
    }
    return shown;
}

// Takes an optional sign, at least one digit and, if there is a point, at least one digit after
// it. "-12.5" is read, while ".5", "5." and "1e3" give NaN.
double ParsePointValue(std::string_view text) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // A value text is short; a longer one is no number of ours.
    constexpr size_t kLongest = 39;
    if (text.empty() || text.size() > kLongest) {
        return kNaN;
    }
    size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        ++i;
    }
    const size_t start = i;
    size_t integerDigits = 0;
    long decimals = -1;  // none unless a "." comes
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c) && decimals < 0) {
            ++integerDigits;
        } else if (IsDigit(c)) {
            ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return kNaN;
        }
    }
    if (integerDigits == 0 || decimals == 0) {
        return kNaN;
    }
    double value = kNaN;
    const char* end = text.data() + text.size();
    // from_chars accepts no leading plus, so parsing starts after the sign, which is put back at
    // the end. It reads "." as the decimal point whatever the locale.
    const auto [stop, error] = std::from_chars(text.data() + start, end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) {
        return kNaN;
    }
    return negative ? -value : value;
}

Listing ParseListing(std::string_view text) {
    Listing listing{std::string(text), {}, {}};
    std::string_view rest = text;
    const std::string_view title = NextLine(rest);
    const auto form = std::find_if(kForms.begin(), kForms.end(),
                                   [title](const ListingForm& candidate) { return candidate.title == title; });
    if (form == kForms.end()) {
        return listing;
    }
    listing.title = std::string(title);
    // Skips the lines up to and including the header. If the header never comes, rest runs empty
    // and the listing keeps its title without points.
    while (!rest.empty() && NextLine(rest) != form->header) {
    }
    // A point line is about 32 characters.
    listing.points.reserve(rest.size() / 32 + 1);
    while (!rest.empty()) {
        std::string_view line = NextLine(rest);
        // PointNumber also shortens line to what follows the number, which is what the value
        // readers expect. Lines without a number are passed over.
        if (const std::optional<uint32_t> number = PointNumber(line)) {
            listing.points.push_back({*number, form->quoted ? QuotedValue(line) : BinaryValue(line)});
        }
    }
    return listing;
}
