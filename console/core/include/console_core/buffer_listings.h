#pragma once
// The listings of the buffered-data reads and of the buffering procedure, made
// from the bytes the library wrote, with their points (listing.h).

#include "console_core/listing.h"

#include "ZDS4_DLL.h"
#include "zds4_facts/point_widths.h"

#include <cstddef>
#include <cstdint>

using BufferForm = zds4::facts::PointForm;

// The highest point number a buffered-data read accepts.
inline constexpr uint32_t kHighestBufferPoint = zds4::facts::kHighestBufferPoint;

// Bytes per point in the caller's buffer of each read.
constexpr size_t PointBytes(BufferForm form) { return zds4::facts::pointBytes(form); }

// The listing of one read: title, parameters, result and, when code is 0,
// the column header and one line per point from topPoint to endPoint, taken
// from data (PointBytes(form) bytes each). diffSel is listed for the rapid
// read only.
Listing BufferReadListing(BufferForm form, ZDS4_HANDLE handle, uint32_t topPoint, uint32_t endPoint,
                          uint32_t diffSel, uint32_t code, const char* data);

// The listing of a completed buffering procedure: points 1 to finalDataPoint
// in rapid form.
Listing ProcedureListing(uint32_t finalDataPoint, const char* data);
