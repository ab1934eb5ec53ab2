// A stand-in for the vendor's USB driver DLL, for tests under Wine: the
// driver operations in the shapes the library binds, serving simulated
// controllers through a model of the USB adapter (the wire at 921600 baud,
// 62-byte packets, the latency timer, the event character), with faults a
// test chooses and counters of what the library asked for.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "zds4_sim/controller.h"
#include "standin_control.h"

namespace {

using zds4::standin::Config;
using zds4::standin::Counters;
using zds4::standin::Delivery;
using Clock = std::chrono::steady_clock;
using Status = ULONG;

// Serves requests written to an adapter from simulated controllers and times how their replies
// come back. FT_Write hands a request to the controller's model and puts the reply either straight
// into the receive queue or on the wire, from which the adapter's own thread passes it on; FT_Read
// and the queue queries see the receive queue alone. One State, shared by the driver operations
// and the test's controls, holds configuration, counters, clock and models. Locks are taken in the
// order adapter, controller, State; the reverse order could deadlock.
enum : Status { kOk = 0, kInvalidHandle = 1, kNotFound = 2, kNotOpened = 3, kIoError = 4, kInvalidParameter = 6 };
constexpr DWORD kListNumberOnly = 0x80000000u, kListByIndex = 0x40000000u, kOpenBySerial = 1;
constexpr DWORD kEventRxChar = 1;
constexpr uint32_t kPacketPayload = 62; // 64-byte USB packets less the two modem status bytes
constexpr unsigned kMaxDevices = 8;

// Delivered bytes waiting to be read; taken from the front without moving the rest.
struct ReceiveQueue {
    std::string bytes;
    // Bytes before head are already read; head never passes bytes.size(), so size() cannot wrap
    // below zero.
    size_t head = 0;
    size_t size() const { return bytes.size() - head; }
    void clear() {
        bytes.clear();
        head = 0;
    }
    void append(const std::string &from, size_t at, size_t n) {
        if (head == bytes.size())
            clear();
        bytes.append(from, at, n);
    }
    size_t take(void *to, size_t n) {
        n = std::min(n, size());
        std::memcpy(to, bytes.data() + head, n);
        head += n;
        return n;
    }
};

// One open adapter. A thread of its own moves reply bytes from the wire into
// the receive queue at the moments the adapter would send them on.
struct Adapter {
    std::mutex mutex;
    std::condition_variable changed;
    unsigned index = 0;
    ReceiveQueue rx;
    std::string wire;      // reply bytes not yet delivered
    size_t wireSent = 0;   // of wire, delivered already
    // wireStart is the moment of the write that found the wire empty; a reply appended while bytes
    // remain is timed from the same moment.
    Clock::time_point wireStart{}, lastSend{};
    uint32_t readMs = 10000;
    uint32_t latencyMs = 16;
    uint8_t eventChar = 0;
    bool eventCharOn = false;
    HANDLE notify = nullptr;
    DWORD notifyMask = 0;
    // Stays set until the adapter is closed; a new StandIn_Configure brings the device back, not
    // this handle.
    bool unplugged = false;
    bool stopping = false;
    std::thread mover;
};

// mutex guards everything here but the models' own state, for which controllerMutex is held while
// a request runs. It is not recursive: no code holding it may call config(), count() or
// controllerClock().
struct State {
    std::mutex mutex;
    Config config;
    Counters counters;
    std::string canned;
    int64_t clockOffsetMicros = 0;
    uint64_t frozenAt = 0;
    uint64_t deliveredBytes = 0;
    std::unique_ptr<zds4::sim::Controller> controllers[kMaxDevices];
    std::mutex controllerMutex[kMaxDevices];
    bool open[kMaxDevices] = {};
    bool gone[kMaxDevices] = {}; // unplugged
    std::set<Adapter *> adapters;
};

// Never destroyed: nothing must run at process exit while adapters may be open.
State &state() {
    static State *s = new State;
    return *s;
}

// The models are given this as their clock, and it takes the State lock; so FT_Write and
// StandIn_Query let go of that lock before they run a model.
uint64_t controllerClock() {
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.config.frozenClock)
        return s.frozenAt;
    return static_cast<uint64_t>(static_cast<int64_t>(zds4::sim::steadyMicros()) + s.clockOffsetMicros);
}

zds4::sim::Controller &controller(unsigned index) {
    State &s = state();
    if (!s.controllers[index])
        s.controllers[index] = std::make_unique<zds4::sim::Controller>(index + 1, controllerClock);
    return *s.controllers[index];
}

void serialOf(unsigned index, char *out) { std::snprintf(out, 16, "SA%06u", index + 1); }

Config config() {
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.config;
}

template <class F> void count(F f) {
    State &s = state();
    std::lock_guard lock(s.mutex);
    f(s.counters);
}

// Time one byte takes on the wire, 0 meaning that it arrives at once. The division rounds up:
// 92160 bytes a second give (1000000 + 92159) / 92160 = 11 microseconds, and a rate of two million
// still gives 1, not 0.
std::chrono::microseconds byteTime(const Config &c) {
    if (c.delivery == Delivery::Trickle)
        return std::chrono::milliseconds(c.trickleMs);
    if (c.delivery != Delivery::Packets || c.wireBytesPerSecond == 0)
        return std::chrono::microseconds(0);
    return std::chrono::microseconds((1000000 + c.wireBytesPerSecond - 1) / c.wireBytesPerSecond);
}

// n bytes have reached the receive queue: count them, unplug when their
// number says so, and tell the reader. The adapter's lock is held.
void announce(Adapter &a, size_t n, uint64_t packets, const Config &c) {
    a.lastSend = Clock::now();
    bool unplug = false;
    {
        State &s = state();
        std::lock_guard lock(s.mutex);
        s.counters.packets += packets;
        s.deliveredBytes += n;
        // The count runs over all adapters since the last StandIn_Configure and is checked after a
        // whole delivery. With a limit of 100, a first packet of 62 passes and a second makes 124,
        // which unplugs.
        if (c.unplugAfterBytes && s.deliveredBytes >= c.unplugAfterBytes)
            unplug = s.gone[a.index] = true;
    }
    // The bytes just delivered are dropped too, and the signals below still go out so that a
    // waiting reader wakes and finds the adapter gone.
    if (unplug) {
        a.unplugged = true;
        a.rx.clear();
        a.wire.clear();
        a.wireSent = 0;
    }
    if (a.notify && (a.notifyMask & kEventRxChar))
        SetEvent(a.notify);
    a.changed.notify_all();
}

// Hands n wire bytes on as one packet.
void deliver(Adapter &a, size_t n, const Config &c) {
    a.rx.append(a.wire, a.wireSent, n);
    a.wireSent += n;
    if (a.wireSent == a.wire.size()) {
        a.wire.clear();
        a.wireSent = 0;
    }
    announce(a, n, 1, c);
}

// When byte k of the wire (0 first) has reached the adapter.
Clock::time_point arrival(const Adapter &a, std::chrono::microseconds bt, size_t k) {
    // Byte 0 needs one byte time, so at 11 microseconds byte 61, the last of a full packet,
    // arrives 682 microseconds after wireStart.
    return a.wireStart + bt * static_cast<int64_t>(k + 1);
}

// The first event character among wire bytes [from, to), or npos.
size_t findEventChar(const Adapter &a, size_t from, size_t to) {
    const void *e = std::memchr(a.wire.data() + from, a.eventChar, to - from);
    return e ? static_cast<size_t>(static_cast<const char *>(e) - a.wire.data()) : std::string::npos;
}

// The adapter: what it sends on now, and when to look next.
void moveBytes(Adapter &a) {
    std::unique_lock lock(a.mutex);
    while (!a.stopping) {
        if (a.wire.empty() || a.unplugged) {
            a.changed.wait(lock);
            continue;
        }
        const Config c = config();
        const auto bt = byteTime(c);
        const auto now = Clock::now();
        const size_t total = a.wire.size();
        // Bytes that have crossed the wire into the adapter by now.
        size_t arrived = total;
        if (bt.count() > 0)
            arrived = std::min<size_t>(total, static_cast<size_t>((now - a.wireStart) / bt));
        const size_t buffered = arrived - a.wireSent;
        Clock::time_point next = Clock::time_point::max();
        // FT_Write queues immediate replies itself unless older bytes are still on the wire; then
        // the reply lines up behind them and both leave here, in order.
        if (c.delivery == Delivery::Immediate) {
            deliver(a, total - a.wireSent, c);
            continue;
        }
        if (c.delivery == Delivery::Trickle) {
            if (buffered > 0) {
                deliver(a, 1, c);
                continue;
            }
            next = arrival(a, bt, a.wireSent);
        } else {
            const bool events = a.eventCharOn && !c.ignoreEventChar;
            const size_t eventAt = events ? findEventChar(a, a.wireSent, arrived) : std::string::npos;
            // The timer counts from the last delivery, not from the arrival of a byte. After a
            // pause longer than latencyMs it has already run out, so the first byte of a new reply
            // goes on almost at once in a short packet.
            const auto timer = a.lastSend + std::chrono::milliseconds(a.latencyMs);
            if (buffered >= kPacketPayload) {
                deliver(a, kPacketPayload, c);
                continue;
            }
            // With 62 bytes sent and the event character at 99, the packet holds 99 + 1 - 62 = 38
            // bytes; what arrived after it waits for its own turn.
            if (buffered > 0 && (eventAt != std::string::npos || now >= timer)) {
                // A short packet: through the event character, or all when the latency timer ran out.
                deliver(a, eventAt != std::string::npos ? eventAt + 1 - a.wireSent : buffered, c);
                continue;
            }
            // Otherwise sleep until the earliest of three events: a full packet complete, the
            // event character arrived, the timer due with something to send.
            if (a.wireSent + kPacketPayload <= total)
                next = arrival(a, bt, a.wireSent + kPacketPayload - 1);
            const size_t at = events ? findEventChar(a, arrived, total) : std::string::npos;
            if (at != std::string::npos)
                next = std::min(next, arrival(a, bt, at));
            // With nothing buffered the timer alone has nothing to send, so the later of it and
            // the next byte's arrival counts; an expired timer would otherwise make this loop
            // spin.
            next = std::min(next, std::max(timer, buffered > 0 ? now : arrival(a, bt, arrived)));
        }
        if (next == Clock::time_point::max())
            a.changed.wait(lock);
        else
            a.changed.wait_until(lock, next);
    }
}

// Looks the pointer up in the set of open adapters, so a handle that is not open is refused
// without being dereferenced.
Adapter *adapterOf(void *handle) {
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.adapters.count(static_cast<Adapter *>(handle)) ? static_cast<Adapter *>(handle) : nullptr;
}

Status openAdapter(unsigned index, void **handle) {
    if (!handle)
        return kInvalidParameter;
    State &s = state();
    auto a = std::make_unique<Adapter>();
    {
        std::lock_guard lock(s.mutex);
        // An index below config.devices is also within the arrays, as StandIn_Configure caps
        // devices at kMaxDevices. A device open already is refused rather than shared.
        if (index >= s.config.devices || s.gone[index])
            return kNotFound;
        if (s.open[index])
            return kNotOpened;
        s.open[index] = true;
        ++s.counters.opens;
        a->latencyMs = s.config.defaultLatencyMs;
        s.counters.latencyMs = a->latencyMs;
        a->index = index;
        a->lastSend = Clock::now();
        s.adapters.insert(a.get());
    }
    // From here the handle owns the adapter and FT_Close deletes it. The thread gets a reference,
    // since it works on the same adapter the calls do.
    Adapter *raw = a.release();
    raw->mover = std::thread(moveBytes, std::ref(*raw));
    *handle = raw;
    return kOk;
}

// Runs f on an open adapter, under its lock; an unplugged one fails every call.
template <class F> Status onAdapter(void *handle, F f) {
    Adapter *a = adapterOf(handle);
    if (!a)
        return kInvalidHandle;
    std::unique_lock lock(a->mutex);
    if (a->unplugged)
        return kIoError;
    return f(*a, lock);
}

} // namespace

#define STANDIN_EXPORT extern "C" __declspec(dllexport)

STANDIN_EXPORT Status WINAPI FT_ListDevices(void *arg1, void *arg2, DWORD flags) {
    State &s = state();
    std::lock_guard lock(s.mutex);
    std::vector<unsigned> present;
    for (unsigned i = 0; i < s.config.devices && i < kMaxDevices; ++i)
        if (!s.gone[i])
            present.push_back(i);
    if (flags == kListNumberOnly) {
        if (!arg1)
            return kInvalidParameter;
        *static_cast<DWORD *>(arg1) = static_cast<DWORD>(present.size());
        return kOk;
    }
    if (flags == (kListByIndex | kOpenBySerial)) {
        // The index travels in the pointer itself and counts only devices still present: with the
        // first of two unplugged, index 0 gives SA000002.
        const uintptr_t i = reinterpret_cast<uintptr_t>(arg1);
        if (!arg2)
            return kInvalidParameter;
        if (i >= present.size())
            return kNotFound;
        serialOf(present[i], static_cast<char *>(arg2));
        return kOk;
    }
    return kInvalidParameter;
}

STANDIN_EXPORT Status WINAPI FT_Open(int index, void **handle) {
    if (index < 0 || index >= static_cast<int>(kMaxDevices))
        return kNotFound;
    return openAdapter(static_cast<unsigned>(index), handle);
}

STANDIN_EXPORT Status WINAPI FT_OpenEx(void *arg1, DWORD flags, void **handle) {
    if (flags != kOpenBySerial || !arg1)
        return kInvalidParameter;
    for (unsigned i = 0; i < kMaxDevices; ++i) {
        char serial[16];
        serialOf(i, serial);
        if (std::strcmp(serial, static_cast<const char *>(arg1)) == 0)
            return openAdapter(i, handle);
    }
    return kNotFound;
}

// Does not go through onAdapter, so that an unplugged adapter can still be closed.
STANDIN_EXPORT Status WINAPI FT_Close(void *handle) {
    Adapter *a = adapterOf(handle);
    if (!a)
        return kInvalidHandle;
    State &s = state();
    {
        std::lock_guard lock(s.mutex);
        // Out of the set first, so that later calls no longer find the adapter while it is being
        // taken down.
        s.adapters.erase(a);
        s.open[a->index] = false;
        ++s.counters.closes;
    }
    {
        std::lock_guard lock(a->mutex);
        // Set under the lock, or the mover could test it, miss the notification and sleep for
        // good, and join would never return.
        a->stopping = true;
    }
    a->changed.notify_all();
    a->mover.join();
    delete a;
    return kOk;
}

STANDIN_EXPORT Status WINAPI FT_SetTimeouts(void *handle, ULONG readMs, ULONG writeMs) {
    (void)writeMs; // writes never wait here
    return onAdapter(handle, [&](Adapter &a, auto &) {
        a.readMs = readMs;
        return kOk;
    });
}

STANDIN_EXPORT Status WINAPI FT_SetBaudRate(void *handle, ULONG baud) {
    return onAdapter(handle, [&](Adapter &, auto &) { return baud == 921600 ? kOk : kInvalidParameter; });
}

STANDIN_EXPORT Status WINAPI FT_SetDataCharacteristics(void *handle, UCHAR bits, UCHAR stop, UCHAR parity) {
    return onAdapter(handle, [&](Adapter &, auto &) {
        return bits == 8 && stop == 0 && parity == 0 ? kOk : kInvalidParameter;
    });
}

STANDIN_EXPORT Status WINAPI FT_SetLatencyTimer(void *handle, UCHAR ms) {
    const Config c = config();
    return onAdapter(handle, [&](Adapter &a, auto &) {
        // As most of the vendor's adapters: 2 to 255 ms.
        if (c.refuseLatencyTimer || ms < 2)
            return kInvalidParameter;
        a.latencyMs = ms;
        count([&](Counters &k) { k.latencyMs = ms; });
        return kOk;
    });
}

STANDIN_EXPORT Status WINAPI FT_SetChars(void *handle, UCHAR event, UCHAR eventOn, UCHAR error, UCHAR errorOn) {
    (void)error;
    (void)errorOn;
    return onAdapter(handle, [&](Adapter &a, auto &) {
        a.eventChar = event;
        a.eventCharOn = eventOn != 0;
        count([&](Counters &k) {
            k.eventChar = event;
            k.eventCharEnabled = eventOn != 0;
        });
        return kOk;
    });
}

STANDIN_EXPORT Status WINAPI FT_SetEventNotification(void *handle, DWORD mask, void *event) {
    const Config c = config();
    return onAdapter(handle, [&](Adapter &a, auto &) {
        if (c.refuseEventNotification)
            return kInvalidParameter;
        // The event stays the caller's and is only set here, never closed. Bytes queued before
        // this call do not set it, so a caller looks at the queue after registering.
        a.notify = static_cast<HANDLE>(event);
        a.notifyMask = mask;
        count([](Counters &k) { ++k.notifications; });
        return kOk;
    });
}

STANDIN_EXPORT Status WINAPI FT_Purge(void *handle, ULONG mask) {
    return onAdapter(handle, [&](Adapter &a, auto &) {
        count([](Counters &k) { ++k.purges; });
        // Mask 1 is the receive side. Bytes still on the wire go as well, so the rest of an old
        // reply cannot turn up later as part of a new one.
        if (mask & 1) {
            a.rx.clear();
            a.wire.clear();
            a.wireSent = 0;
        }
        return kOk;
    });
}

STANDIN_EXPORT Status WINAPI FT_Write(void *handle, void *data, DWORD size, DWORD *written) {
    if (!written || (!data && size))
        return kInvalidParameter;
    const Config c = config();
    return onAdapter(handle, [&](Adapter &a, auto &) {
        // A reply queued at once skips the wire. Either way it goes into
        // storage kept from reply to reply, so that the stand-in's own cost
        // stays small beside the library's.
        const bool immediate = c.delivery == Delivery::Immediate && a.wire.empty();
        if (immediate && a.rx.size() == 0)
            a.rx.clear();
        if (a.wire.empty()) {
            a.wireSent = 0;
            a.wireStart = Clock::now();
        }
        std::string &to = immediate ? a.rx.bytes : a.wire;
        const size_t before = to.size();
        State &s = state();
        bool canned;
        {
            std::lock_guard lock(s.mutex);
            canned = !s.canned.empty();
            if (canned)
                to.append(s.canned);
            ++s.counters.writes;
            s.counters.writeBytes += size;
        }
        if (!canned) {
            std::lock_guard unit(s.controllerMutex[a.index]);
            zds4::sim::Controller *model;
            {
                std::lock_guard lock(s.mutex);
                model = &controller(a.index);
            }
            model->receive(static_cast<const uint8_t *>(data), size, to);
        }
        *written = size;
        // Counted as the packets it would have taken: 100 bytes give (100 + 61) / 62 = 2. One
        // announcement covers them all.
        const size_t added = to.size() - before;
        if (c.delivery == Delivery::Silent)
            to.resize(before);
        else if (immediate && added > 0)
            announce(a, added, (added + kPacketPayload - 1) / kPacketPayload, c);
        else
            a.changed.notify_all();
        return kOk;
    });
}

// Waits up to the read time-out for size bytes, as the vendor's FT_Read.
STANDIN_EXPORT Status WINAPI FT_Read(void *handle, void *data, DWORD size, DWORD *got) {
    if (!got || (!data && size))
        return kInvalidParameter;
    *got = 0;
    const Status status = onAdapter(handle, [&](Adapter &a, std::unique_lock<std::mutex> &lock) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(a.readMs);
        // The wait lets go of the lock, so that bytes can come in. On time-out the read still
        // succeeds with what there is: 100 asked for and 40 queued return 40 and kOk.
        a.changed.wait_until(lock, deadline, [&] { return a.rx.size() >= size || a.unplugged || a.stopping; });
        if (a.unplugged)
            return kIoError;
        *got = static_cast<DWORD>(a.rx.take(data, size));
        return kOk;
    });
    count([&](Counters &k) {
        ++k.reads;
        k.readBytes += *got;
    });
    return status;
}

STANDIN_EXPORT Status WINAPI FT_GetQueueStatus(void *handle, DWORD *queued) {
    if (!queued)
        return kInvalidParameter;
    // Outside onAdapter, so queries on a bad or unplugged handle count as well.
    count([](Counters &k) { ++k.queueQueries; });
    return onAdapter(handle, [&](Adapter &a, auto &) {
        *queued = static_cast<DWORD>(a.rx.size());
        return kOk;
    });
}

STANDIN_EXPORT Status WINAPI FT_GetStatus(void *handle, DWORD *rx, DWORD *tx, DWORD *events) {
    if (!rx || !tx || !events)
        return kInvalidParameter;
    count([](Counters &k) { ++k.queueQueries; });
    return onAdapter(handle, [&](Adapter &a, auto &) {
        *rx = static_cast<DWORD>(a.rx.size());
        *tx = 0;
        *events = 0;
        return kOk;
    });
}

// The test's controls.

STANDIN_EXPORT void WINAPI StandIn_Configure(const Config *c) {
    // Models, canned reply, clock offset and open adapters carry over; counters, the unplug count
    // and unplugged devices start afresh.
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.config = *c;
    s.config.devices = std::min(s.config.devices, kMaxDevices);
    s.counters = Counters{};
    s.deliveredBytes = 0;
    for (bool &g : s.gone)
        g = false;
    // Taken from the same reading the running clock gives, offset included, so freezing causes no
    // jump.
    s.frozenAt = static_cast<uint64_t>(static_cast<int64_t>(zds4::sim::steadyMicros()) + s.clockOffsetMicros);
}

STANDIN_EXPORT void WINAPI StandIn_Counters(Counters *out) {
    State &s = state();
    std::lock_guard lock(s.mutex);
    *out = s.counters;
}

STANDIN_EXPORT void WINAPI StandIn_AdvanceClock(uint32_t ms) {
    State &s = state();
    std::lock_guard lock(s.mutex);
    // Both clocks move, so the call works whether or not the clock is frozen. Widened before
    // multiplying: 5000000 ms is 5000000000 microseconds, more than 32 bits hold.
    s.clockOffsetMicros += int64_t{ms} * 1000;
    s.frozenAt += uint64_t{ms} * 1000;
}

STANDIN_EXPORT void WINAPI StandIn_CannedReply(const char *reply, uint32_t size) {
    State &s = state();
    std::lock_guard lock(s.mutex);
    // size sets the length, so a reply may contain zero bytes; null or size 0 leaves canned empty,
    // and FT_Write turns to the model again.
    s.canned.assign(reply ? reply : "", reply ? size : 0);
}

STANDIN_EXPORT uint32_t WINAPI StandIn_Query(uint32_t device, const char *frame, char *reply, uint32_t size) {
    // The limit is kMaxDevices, not the configured number, so a controller can be asked before it
    // is listed. Nothing is counted and no adapter needs to be open.
    if (device >= kMaxDevices || !frame)
        return 0;
    State &s = state();
    std::string out;
    {
        std::lock_guard unit(s.controllerMutex[device]);
        zds4::sim::Controller *model;
        {
            std::lock_guard lock(s.mutex);
            model = &controller(device);
        }
        out = model->exchange(frame);
    }
    const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(out.size()));
    if (reply)
        std::memcpy(reply, out.data(), n);
    return n;
}
