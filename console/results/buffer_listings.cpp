/*
 * Turns the raw bytes of buffered-data reads into text listings. BufferReadListing and
 * ProcedureListing write the title and the head, then hand the data to AppendPointLines, which
 * steps through it in time with the point numbers and lets a function chosen by the form write
 * each value. Everything is appended to one string with "\n" line ends; ShownListing converts the
 * finished text for display. ParseListingPoints reads such texts back, so the layout is shared
 * with it.
 */
#include "results/buffer_listings.h"

#include "pages/text_routines.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Indexed by the value of BufferForm, so the order must follow that enumeration.
// ParseListingPoints compares the title and the column header exactly: a change here or in the
// headers below needs the same change in its table.
constexpr const char* kTitles[] = {
    "Result of ZDS4_GetBufferDataNormal\n\n",
    "Result of ZDS4_GetBufferDataRapid\n\n",
    "Result of ZDS4_GetBufferBinaryData\n\n",
};
constexpr const char* kPointHeader = "\t    Number, Data\n";
constexpr const char* kBinaryHeader = "\t    Number,              Binary,        Float\n";

// Length of a point line without its value text: tab, ten digits, ", ", two quotes, LF.
constexpr size_t kPointLineFrame = 1 + 10 + 2 + 2 + 1;
// Tab, ten digits, ", ", four bytes as "0x00", three commas, ", ", eleven characters of value and
// LF: 46 in all. Values of 1000 and above take one character more; this only sizes a reservation,
// so the string simply grows.
constexpr size_t kBinaryLineLength = 1 + 10 + 2 + 4 * 4 + 3 + 2 + 11 + 1;

void AppendDecimal(std::string& text, uint32_t value) {
    // Ten characters hold the largest uint32_t, 4294967295, so the conversion cannot run out of
    // room. No terminator is written; the end pointer marks the length.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// "%10u": right-aligned in ten columns.
void AppendNumberColumn(std::string& text, uint32_t value) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(static_cast<size_t>(digits + sizeof digits - end), ' ');
    text.append(digits, end);
}

void AppendHexByte(std::string& text, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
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
// value that appendValue makes of the point's bytes. Safe up to point 2^32 - 1.
template <typename AppendValue>
void AppendPointLines(std::string& text, uint32_t first, uint32_t last, const char* data, size_t bytes,
                      AppendValue appendValue) {
    // The end is tested after the line is written, so a last point of 4294967295 stops the loop
    // before the counter wraps to 0. The price is that first must not exceed last and data must
    // hold at least one point; both callers check this beforehand.
    for (uint32_t point = first;; ++point, data += bytes) {
        text += '\t';
        AppendNumberColumn(text, point);
        text += ", ";
        appendValue(text, data);
        text += '\n';
        if (point == last) {
            break;
        }
    }
}

void AppendQuoted(std::string& text, const std::string& value) {
    text += '"';
    text += value;
    text += '"';
}

void AppendRapidPoints(std::string& text, uint32_t first, uint32_t last, const char* data) {
    AppendPointLines(text, first, last, data, PointBytes(BufferForm::Rapid),
                     [](std::string& line, const char* point) { AppendQuoted(line, FormatRapidRecord(point)); });
}

}  // namespace

std::string FormatRapidRecord(const char* text) {
    std::string formatted;
    // Takes exactly twelve bytes: the text needs no terminator, and a NUL among them does not end
    // it.
    for (size_t i = 0; i < PointBytes(BufferForm::Rapid); ++i) {
        AppendEscapedByte(formatted, static_cast<unsigned char>(text[i]));
    }
    return formatted;
}

std::string FormatBinaryValue(int32_t value) {
    // The same digits as "%+011.6f" of value x 0.000001: an int32 in
    // millionths is far inside a double's precision, so the six decimals are
    // the integer's own last six digits.
    const int64_t wide = value;
    // Negated in 64 bits, because the magnitude of the lowest int32_t does not fit in 32. For
    // -1234567 the magnitude 1234567 splits into 1 and 234567, giving "-001.234567".
    const uint64_t magnitude = static_cast<uint64_t>(wide < 0 ? -wide : wide);
    char integer[8];
    const auto integerEnd = std::to_chars(integer, integer + sizeof integer, magnitude / 1000000).ptr;
    const auto integerDigits = static_cast<size_t>(integerEnd - integer);
    char decimals[6];
    uint64_t rest = magnitude % 1000000;
    // Filled from the last digit backwards, so leading zeros of the fraction are kept: a rest of
    // 42 becomes "000042".
    for (int i = 5; i >= 0; --i, rest /= 10) {
        decimals[i] = static_cast<char>('0' + rest % 10);
    }
    std::string text(1, value < 0 ? '-' : '+');
    text.append(integerDigits < 3 ? 3 - integerDigits : 0, '0');
    text.append(integer, integerEnd);
    text += '.';
    text.append(decimals, sizeof decimals);
    return text;
}

std::string BufferReadListing(BufferForm form, ZDS4_HANDLE handle, uint32_t topPoint, uint32_t endPoint,
                              uint32_t diffSel, uint32_t code, const char* data) {
    // A successful read with no data or a reversed range still gets its column header, but no
    // point lines.
    const bool hasPoints = code == ZDS4_RESULT_OK && data != nullptr && topPoint <= endPoint;
    const size_t points = hasPoints ? size_t{endPoint - topPoint} + 1 : 0;

    std::string text;
    const size_t lineLength = form == BufferForm::Binary ? kBinaryLineLength
                                                         : kPointLineFrame + PointBytes(form);
    text.reserve(256 + points * lineLength);

    text += kTitles[static_cast<int>(form)];
    text += "Param\n";
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "\tHandle=%p\n", handle);
    text += pointer;
    AppendParameter(text, "TopPoint", topPoint);
    AppendParameter(text, "EndPoint", endPoint);
    if (form == BufferForm::Rapid) {
        AppendParameter(text, "DiffSel", diffSel);
    }
    text += "\nResult\n";
    AppendParameter(text, "Code", code);
    // A failed read ends after its code, without a column header.
    if (code != ZDS4_RESULT_OK) {
        return text;
    }
    text += form == BufferForm::Binary ? kBinaryHeader : kPointHeader;
    if (!hasPoints) {
        return text;
    }

    switch (form) {
    case BufferForm::Rapid:
        AppendRapidPoints(text, topPoint, endPoint, data);
        break;
    case BufferForm::Normal:
        AppendPointLines(text, topPoint, endPoint, data, PointBytes(form), [](std::string& line, const char* point) {
            AppendQuoted(line, FormatMeasureRecord(point));
        });
        break;
    case BufferForm::Binary:
        AppendPointLines(text, topPoint, endPoint, data, PointBytes(form), [](std::string& line, const char* point) {
            // Unsigned bytes keep values from 0x80 up from being sign-extended when they are
            // widened and joined below.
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
            // The cast restores the sign. Bytes 00 0f 42 40 make 1000000 and read "+001.000000";
            // four ff bytes make -1 and read "-000.000001".
            line += FormatBinaryValue(static_cast<int32_t>(raw));
        });
        break;
    }
    return text;
}

std::string ProcedureListing(uint32_t finalDataPoint, const char* data) {
    std::string text;
    text.reserve(128 + size_t{finalDataPoint} * (kPointLineFrame + PointBytes(BufferForm::Rapid)));
    text += "Result of Buffering procedure\n\n";
    text += "FinalDataPoint = ";
    AppendDecimal(text, finalDataPoint);
    text += "\n\n";
    text += kPointHeader;
    // Points count from 1, so the first record in data is point 1. A count of 0 must not reach the
    // loop, which writes a line before it tests for the end.
    if (finalDataPoint > 0 && data != nullptr) {
        AppendRapidPoints(text, 1, finalDataPoint, data);
    }
    return text;
}

QString ShownListing(std::string_view listing) {
    const auto breaks = std::count(listing.begin(), listing.end(), '\n');
    // Sized exactly, one extra character per line break, and left uninitialized because the loop
    // fills every place: "a\nb" needs four. A "\r\n" already in the input would become "\r\r\n".
    QString shown(static_cast<qsizetype>(listing.size() + static_cast<size_t>(breaks)), Qt::Uninitialized);
    QChar* out = shown.data();
    for (const char c : listing) {
        if (c == '\n') {
            *out++ = u'\r';
        }
        *out++ = QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return shown;
}
