// The eleven driver operations the library reaches a controller through.
// They keep the shapes callers of the vendor's USB driver know, inside a
// namespace of ours so they never clash with a vendor driver in the process.
#pragma once

#include <chrono>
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

FT_STATUS FT_ListDevices(void *pArg1, void *pArg2, uint32_t flags);
FT_STATUS FT_Open(int deviceNumber, FT_HANDLE *pHandle);
FT_STATUS FT_OpenEx(void *pArg1, uint32_t flags, FT_HANDLE *pHandle);
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, uint32_t baudRate);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity);
FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask);
FT_STATUS FT_Write(FT_HANDLE handle, const void *buffer, uint32_t bytesToWrite, uint32_t *bytesWritten);
FT_STATUS FT_Read(FT_HANDLE handle, void *buffer, uint32_t bytesToRead, uint32_t *bytesReturned);
FT_STATUS FT_GetStatus(FT_HANDLE handle, uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus);
FT_STATUS FT_Close(FT_HANDLE handle);

// Beyond the vendor's operations: what the reply readers and the exported
// functions need from the layer.

// No stop byte for readAvailable.
constexpr int kNoStop = -1;
using Clock = std::chrono::steady_clock;

// Takes the bytes that have already arrived, up to size, in one call, ending
// after the first byte equal to stop, and waits, only when none has arrived,
// until the deadline but never longer than the read time-out. A time-out is
// FT_OK with 0 bytes, as with FT_Read.
FT_STATUS readAvailable(FT_HANDLE handle, uint8_t *buffer, uint32_t size, int stop, Clock::time_point deadline,
                        uint32_t *got);
// The same with the wait given in milliseconds, for a caller that knows it
// without reading the clock.
FT_STATUS readAvailableFor(FT_HANDLE handle, uint8_t *buffer, uint32_t size, int stop, uint32_t waitMs,
                           uint32_t *got);

// The read time-out the device was last given through FT_SetTimeouts (10000 ms,
// the port set-up's, before that); 0 for a handle that is not open.
uint32_t readTimeoutOf(FT_HANDLE handle);

// Wakes a read that waits on the handle and fails every later read with
// FT_IO_ERROR: the handle is about to be closed. FT_Close does this itself;
// ZDS4_Close calls it first so that its purge does not wait behind a read
// another thread is blocked in.
void cancelReads(FT_HANDLE handle);

struct Slot;

// Holds one device for a whole exchange (purge, request, reply): the calls of
// other threads on the same handle wait until it ends, so that threads may
// share a handle. Turns are given in arrival order: a call waits at most for
// the exchanges and lone calls that asked before it. Cheap when nobody else
// uses the device. A thread may nest exchanges on the same handle; FT_Close
// does not wait for the lock (it wakes the reader instead).
class ExchangeLock {
public:
    explicit ExchangeLock(FT_HANDLE handle);
    ~ExchangeLock();
    ExchangeLock(const ExchangeLock &) = delete;
    ExchangeLock &operator=(const ExchangeLock &) = delete;

    // The line's state, kept with the device from one exchange to the next:
    // when the last exchange ended without taking a whole reply, the time it
    // ended; Clock::time_point{} while the line is in step (and for a handle
    // that is not open).
    Clock::time_point unsettledSince() const;
    void setUnsettledSince(Clock::time_point when) const;

private:
    Slot *slot_ = nullptr; // the device's slot; null for a handle that is not open
    bool holds_ = false;   // locked by this object, not by an exchange it is nested in
};

} // namespace zds4::driver
