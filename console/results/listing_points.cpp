#include "results/listing_points.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

struct ListingForm {
    QStringView title;
    QStringView header;
    bool quoted;  // the value stands between double quotes; else it is the last comma-separated field
};

constexpr std::array kForms = {
    ListingForm{u"Result of ZDS4_GetBufferDataNormal", u"\t    Number, Data", true},
    ListingForm{u"Result of ZDS4_GetBufferDataRapid", u"\t    Number, Data", true},
    ListingForm{u"Result of ZDS4_GetBufferBinaryData", u"\t    Number,              Binary,        Float", false},
    ListingForm{u"Result of Buffering procedure", u"\t    Number, Data", true},
};

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Cuts the next line off text; a CR LF pair counts as one break.
QStringView NextLine(QStringView& text) {
    qsizetype end = 0;
    while (end < text.size() && !IsLineBreak(text[end])) {
        ++end;
    }
    const QStringView line = text.first(end);
    qsizetype next = end;
    if (next < text.size()) {
        next += text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
    }
    text = text.sliced(next);
    return line;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The point number at the start of a point line (after blanks), and the rest after its comma.
std::optional<uint32_t> PointNumber(QStringView& line) {
    line = line.trimmed();
    uint64_t number = 0;
    qsizetype i = 0;
    for (; i < line.size() && IsDigit(line[i]); ++i) {
        number = number * 10 + static_cast<uint64_t>(line[i].unicode() - u'0');
        if (number > std::numeric_limits<uint32_t>::max()) {
            return std::nullopt;
        }
    }
    if (i == 0 || (i < line.size() && line[i] != u',')) {
        return std::nullopt;
    }
    line = line.sliced(std::min(i + 1, line.size()));
    return static_cast<uint32_t>(number);
}

double QuotedValue(QStringView rest) {
    rest = rest.trimmed();
    if (rest.size() < 2 || rest.front() != u'"' || rest.back() != u'"') {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return ParsePointValue(rest.sliced(1, rest.size() - 2));
}

// Binary lines: four hexadecimal bytes, then the value; a line cut short has no value.
double BinaryValue(QStringView rest) {
    if (rest.count(u',') != 4) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return ParsePointValue(rest.sliced(rest.lastIndexOf(u',') + 1).trimmed());
}

}  // namespace

double ParsePointValue(QStringView text) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // ASCII copy for from_chars; a value text is short, a longer one is no number of ours.
    char digits[40];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof digits)) {
        return kNaN;
    }
    qsizetype i = 0;
    size_t n = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        if (text[0] == u'-') {
            digits[n++] = '-';
        }
        ++i;
    }
    qsizetype integerDigits = 0;
    qsizetype decimals = -1;  // none unless a "." comes
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsDigit(c) && decimals < 0) {
            ++integerDigits;
        } else if (IsDigit(c)) {
            ++decimals;
        } else if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else {
            return kNaN;
        }
        digits[n++] = static_cast<char>(c.unicode());
    }
    if (integerDigits == 0 || decimals == 0) {
        return kNaN;
    }
    double value = kNaN;
    const auto [end, error] = std::from_chars(digits, digits + n, value, std::chars_format::fixed);
    return error == std::errc() && end == digits + n ? value : kNaN;
}

std::optional<ListingPoints> ParseListingPoints(QStringView text) {
    const QStringView title = NextLine(text);
    const ListingForm* form = nullptr;
    for (const ListingForm& candidate : kForms) {
        if (title == candidate.title) {
            form = &candidate;
        }
    }
    if (!form) {
        return std::nullopt;
    }
    while (!text.isEmpty() && NextLine(text) != form->header) {
    }
    ListingPoints listing{title.toString(), {}};
    // A point line is about 32 characters.
    listing.points.reserve(static_cast<size_t>(text.size() / 32 + 1));
    while (!text.isEmpty()) {
        QStringView line = NextLine(text);
        if (const std::optional<uint32_t> number = PointNumber(line)) {
            listing.points.push_back({*number, form->quoted ? QuotedValue(line) : BinaryValue(line)});
        }
    }
    if (listing.points.empty()) {
        return std::nullopt;
    }
    return listing;
}
