// The values the driver operations and the transports behind them share: the
// statuses and flags in the numbering users of the vendor's USB driver know.
// Apart from the operations (driver.h), so that a transport needs only these.
#pragma once

#include <cstdint>

namespace zds4::driver {

using FT_STATUS = uint32_t;
using FT_HANDLE = void *;

enum : FT_STATUS {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6,
};

constexpr uint32_t FT_LIST_NUMBER_ONLY = 0x80000000u;
constexpr uint32_t FT_LIST_BY_INDEX = 0x40000000u;
constexpr uint32_t FT_OPEN_BY_SERIAL_NUMBER = 1u;
constexpr uint32_t FT_PURGE_RX = 1u;
constexpr uint32_t FT_PURGE_TX = 2u;

// Longest serial number a device may carry; callers pass buffers of 16 or more.
constexpr unsigned kMaxSerialLength = 15;

// No stop byte for readAvailable.
constexpr int kNoStop = -1;

} // namespace zds4::driver
