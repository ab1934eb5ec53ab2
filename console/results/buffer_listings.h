#pragma once
// The listings of the buffered-data pages: plain texts with one line per
// point, built with "\n" line ends and shown with "\r\n" (ShownListing).

#include "ZDS4_DLL.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class BufferForm { Normal, Rapid, Binary };

// The highest point number a buffered-data read accepts.
inline constexpr uint32_t kHighestBufferPoint = 99999;

// Bytes per point in the caller's buffer of each read.
constexpr size_t PointBytes(BufferForm form) {
    switch (form) {
    case BufferForm::Normal: return 11;
    case BufferForm::Rapid: return 12;
    case BufferForm::Binary: return 4;
    }
    return 0;
}

// A 12-character rapid value text, every byte escaped.
std::string FormatRapidRecord(const char* text);
// A binary value, read as millionths: sign, at least three integer digits, six decimals.
std::string FormatBinaryValue(int32_t value);

// The listing of one read: title, parameters, result and, when code is 0,
// the column header and one line per point from topPoint to endPoint, taken
// from data (PointBytes(form) bytes each). diffSel is listed for the rapid
// read only.
std::string BufferReadListing(BufferForm form, ZDS4_HANDLE handle, uint32_t topPoint, uint32_t endPoint,
                              uint32_t diffSel, uint32_t code, const char* data);

// The listing of a completed buffering procedure: points 1 to finalDataPoint
// in rapid form.
std::string ProcedureListing(uint32_t finalDataPoint, const char* data);

// The listing as a field shows it: every "\n" becomes "\r\n"; bytes map to
// the characters of the same code.
QString ShownListing(std::string_view listing);
