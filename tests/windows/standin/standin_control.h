// The test's side of the stand-in driver DLL (ftd2xx.dll of our own): how a
// test chooses the adapter's behaviour, reads its counters and reaches the
// simulated controllers behind it without going through the library.
#pragma once

#include <windows.h>

#include <cstdint>

namespace zds4::standin {

enum class Delivery : uint32_t {
    Immediate, // a reply is queued whole as soon as its request is written
    Packets,   // bytes cross the wire, go on in 62-byte USB packets, a short one at the latency timer
    Trickle,   // one byte every trickleMs
    Silent,    // requests are carried out, no reply comes
};

struct Config {
    uint32_t devices = 1;          // controllers listed, serial numbers "SA000001", ...
    Delivery delivery = Delivery::Immediate;
    uint32_t defaultLatencyMs = 16; // the latency timer before the program sets one
    uint32_t wireBytesPerSecond = 92160; // Packets: 921600 baud 8N1; 0 = no wire time
    uint32_t trickleMs = 300;
    uint64_t unplugAfterBytes = 0;  // the adapter goes away once this many reply bytes came; 0 = never
    uint32_t refuseLatencyTimer = 0; // 1: FT_SetLatencyTimer fails, as on a driver without it
    uint32_t ignoreEventChar = 0;    // 1: the event character sends nothing on early
    uint32_t refuseEventNotification = 0; // 1: FT_SetEventNotification fails: readers must look by themselves
    uint32_t frozenClock = 0;        // 1: the controllers' clock stands still
};

struct Counters {
    uint64_t reads = 0, readBytes = 0; // FT_Read calls and the bytes they returned
    uint64_t writes = 0, writeBytes = 0;
    uint64_t queueQueries = 0; // FT_GetQueueStatus and FT_GetStatus
    uint64_t packets = 0;      // packets the adapter delivered
    uint64_t purges = 0, opens = 0, closes = 0;
    uint32_t latencyMs = 0;  // the latency timer of the last device opened
    uint32_t eventChar = 0, eventCharEnabled = 0;
    uint32_t notifications = 0; // event notifications registered
};

// The stand-in's own exports, beside the driver operations.
using ConfigureFn = void(WINAPI *)(const Config *);
using CountersFn = void(WINAPI *)(Counters *);
using AdvanceClockFn = void(WINAPI *)(uint32_t ms);
// Gives every later request this fixed reply instead of the controller's (size 0: the controller again).
using CannedReplyFn = void(WINAPI *)(const char *reply, uint32_t size);
// One request frame straight to controller `device`; returns the reply's length (cut to size).
using QueryFn = uint32_t(WINAPI *)(uint32_t device, const char *frame, char *reply, uint32_t size);

} // namespace zds4::standin
