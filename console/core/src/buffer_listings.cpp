/*
 * Builds the text of a buffer result together with its list of points. BufferReadListing reports
 * one read with its parameters and result code, ProcedureListing the outcome of a whole procedure.
 * Both send their points through AppendPointLines, which writes a line and records its value in
 * the same pass, so that text and points stay in step. The recorded value is parsed back from the
 * text just written, not taken from the raw bytes. The caller's data must hold PointBytes of the
 * form for every point in the range.
 */
#include "console_core/buffer_listings.h"

#include "console_core/text_routines.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Indexed by the number of the BufferForm, so the order here must follow that enumeration.
constexpr const char* kTitles[] = {
    "Result of ZDS4_GetBufferDataNormal",
    "Result of ZDS4_GetBufferDataRapid",
    "Result of ZDS4_GetBufferBinaryData",
};
constexpr const char* kPointHeader = "\t    Number, Data\n";
constexpr const char* kBinaryHeader = "\t    Number,              Binary,        Float\n";

// Length of a point line without its value text: tab, ten digits, ", ", two quotes, LF.
constexpr size_t kPointLineFrame = 1 + 10 + 2 + 2 + 1;
// Tab, ten digits, ", ", four "0xNN" with three commas, ", ", eleven characters of value and LF:
// 46. It only sizes a reservation, so a longer value merely makes the string grow.
constexpr size_t kBinaryLineLength = 1 + 10 + 2 + 4 * 4 + 3 + 2 + 11 + 1;

void AppendDecimal(std::string& text, uint32_t value) {
    // Ten digits hold the largest value, 4294967295. to_chars writes no terminator, which is why
    // the text is appended by its end pointer.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// "%10u": right-aligned in ten columns.
void AppendNumberColumn(std::string& text, uint32_t value) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    // Fills up with what is left of the ten columns: 42 takes two digits, so eight spaces go
    // first.
    text.append(static_cast<size_t>(digits + sizeof digits - end), ' ');
    text.append(digits, end);
}

void AppendHexByte(std::string& text, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    // High half first, so 10 gives "0x0a". The array has no terminator and is appended by its
    // size.
    const char hex[4] = {'0', 'x', kHex[byte >> 4], kHex[byte & 15]};
    text.append(hex, sizeof hex);
}

void AppendParameter(std::string& text, const char* name, uint32_t value) {
    text += '\t';
    text += name;
    text += '=';
    AppendDecimal(text, value);
    text += '\n';
}

// One line per point: a tab, the point number in ten columns, ", " and the
// value that appendValue makes of the point's bytes, which also gives the
// point's value. Safe up to point 2^32 - 1.
template <typename AppendValue>
void AppendPointLines(Listing& listing, uint32_t first, uint32_t last, const char* data, size_t bytes,
                      AppendValue appendValue) {
    // Needs first <= last. The difference is widened before 1 is added, because for 0 to
    // 4294967295 a 32-bit sum would wrap to 0.
    listing.points.reserve(size_t{last - first} + 1);
    for (uint32_t point = first;; ++point, data += bytes) {
        listing.text += '\t';
        AppendNumberColumn(listing.text, point);
        listing.text += ", ";
        listing.points.push_back({point, appendValue(listing.text, data)});
        listing.text += '\n';
        // The test stands here and not in the loop head because a counter at 4294967295 wraps to
        // 0, and point <= last would then hold forever.
        if (point == last) {
            break;
        }
    }
}

// The value between quotes, and the number it reads as.
double AppendQuoted(std::string& text, const std::string& value) {
    text += '"';
    text += value;
    text += '"';
    return ParsePointValue(value);
}

void AppendRapidPoints(Listing& listing, uint32_t first, uint32_t last, const char* data) {
    AppendPointLines(listing, first, last, data, PointBytes(BufferForm::Rapid),
                     [](std::string& line, const char* point) { return AppendQuoted(line, FormatRapidRecord(point)); });
}

}  // namespace

Listing BufferReadListing(BufferForm form, ZDS4_HANDLE handle, uint32_t topPoint, uint32_t endPoint,
                          uint32_t diffSel, uint32_t code, const char* data) {
    // The range is checked before any subtraction: the numbers are unsigned, so 5 to 3 would give
    // 4294967294 instead of a negative count.
    const bool hasPoints = code == ZDS4_RESULT_OK && data != nullptr && topPoint <= endPoint;
    const size_t points = hasPoints ? size_t{endPoint - topPoint} + 1 : 0;

    Listing listing;
    std::string& text = listing.text;
    const size_t lineLength = form == BufferForm::Binary ? kBinaryLineLength
                                                         : kPointLineFrame + PointBytes(form);
    text.reserve(256 + points * lineLength);

    listing.title = kTitles[static_cast<int>(form)];
    text += listing.title;
    text += "\n\n";
    text += "Param\n";
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "\tHandle=%p\n", handle);
    text += pointer;
    AppendParameter(text, "TopPoint", topPoint);
    AppendParameter(text, "EndPoint", endPoint);
    // Only a rapid read takes a difference selection, so the other forms leave the line out.
    if (form == BufferForm::Rapid) {
        AppendParameter(text, "DiffSel", diffSel);
    }
    text += "\nResult\n";
    AppendParameter(text, "Code", code);
    // A failed read ends after its code, with no column header and no points.
    if (code != ZDS4_RESULT_OK) {
        return listing;
    }
    text += form == BufferForm::Binary ? kBinaryHeader : kPointHeader;
    // A successful read without usable data still shows the column header.
    if (!hasPoints) {
        return listing;
    }

    switch (form) {
    case BufferForm::Rapid:
        AppendRapidPoints(listing, topPoint, endPoint, data);
        break;
    case BufferForm::Normal:
        AppendPointLines(listing, topPoint, endPoint, data, PointBytes(form), [](std::string& line, const char* point) {
            return AppendQuoted(line, FormatMeasureRecord(point));
        });
        break;
    case BufferForm::Binary:
        AppendPointLines(listing, topPoint, endPoint, data, PointBytes(form), [](std::string& line, const char* point) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(point);
            for (int i = 0; i < 4; ++i) {
                if (i > 0) {
                    line += ',';
                }
                AppendHexByte(line, bytes[i]);
            }
            line += ", ";
            // Most significant byte first.
            const uint32_t raw = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
                                 uint32_t{bytes[3]};
            // The cast makes the top bit the sign: bytes ff ff ff ff are -1, shown as millionths
            // "-000.000001".
            const std::string value = FormatBinaryValue(static_cast<int32_t>(raw));
            line += value;
            return ParsePointValue(value);
        });
        break;
    }
    return listing;
}

Listing ProcedureListing(uint32_t finalDataPoint, const char* data) {
    Listing listing;
    std::string& text = listing.text;
    text.reserve(128 + size_t{finalDataPoint} * (kPointLineFrame + PointBytes(BufferForm::Rapid)));
    listing.title = "Result of Buffering procedure";
    text += listing.title;
    text += "\n\n";
    text += "FinalDataPoint = ";
    AppendDecimal(text, finalDataPoint);
    text += "\n\n";
    text += kPointHeader;
    // With no points the range would be 1 to 0, which AppendPointLines cannot take: its loop would
    // run past 0 and through the whole number range.
    if (finalDataPoint > 0 && data != nullptr) {
        AppendRapidPoints(listing, 1, finalDataPoint, data);
    }
    return listing;
}
