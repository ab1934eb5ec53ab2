// ZDS4_REPLAY: controllers that answer from a recording. Each request must be
// the next one recorded for that serial number; its recorded reply then comes
// back with its recorded statuses and pace. Any other request is refused as it
// is written (an I/O error), so the call fails at once instead of waiting out
// its time-out, and the trace names the recording's line and the first byte
// that differs.
#include "link/recording.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "link/driver.h"
#include "link/environment_path.h"
#include "link/recording_format.h"
#include "link/recording_open.h"
#include "link/recording_reader.h"
#include "link/trace.h"

namespace zds4::driver {
namespace {

using recording::Event;

// What one serial number did in the recording, and how far this process has
// replayed it; shared by every open of that serial number.
struct Script {
    std::string serial;
    // In file order, with opens, exchanges and closes mixed as they were recorded.
    std::vector<Event> events;
    std::vector<std::size_t> lines; // of each event in the file
    std::mutex mutex;
    // Survives a close, so a later open carries on from here. It is guarded by mutex, as are open,
    // replayed and firstMismatch.
    std::size_t next = 0;     // the event to replay next
    bool open = false;
    // Both leave out exchanges without a request, so the report compares like with like.
    std::size_t recordedExchanges = 0, replayed = 0;
    std::string firstMismatch;
};

// Owned by the static map in loadRecording, which never erases an entry. Scripts are held by
// pointer because devices and list entries keep their addresses.
struct Recording {
    std::string path;
    std::vector<std::unique_ptr<Script>> scripts; // in order of first appearance
};

// Parses each path once per process and returns the same Recording afterwards, so listing the
// devices again does not rewind any script. Null means that ZDS4_REPLAY is not set or the file was
// refused.
Recording *loadRecording() {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Recording>> loaded;
    const std::optional<std::string> name = environmentPath("ZDS4_REPLAY");
    if (!name)
        return nullptr;
    const char *path = name->c_str();
    std::lock_guard lock(mutex);
    // This creates an empty slot, filled only after a successful read; a refused file is therefore
    // tried again at the next call.
    auto &slot = loaded[path];
    if (slot)
        return slot.get();
    auto recording = std::make_unique<Recording>();
    recording->path = path;
    std::string why;
    const bool read = recording::readLines(path, [&](std::string_view line, std::size_t number) {
        std::optional<Event> event = recording::parseEvent(line);
        if (!event) {
            // Blank lines, lines starting with # and a lone carriage return are passed over
            // without a trace.
            if (!line.empty() && line[0] != '#' && line != "\r")
                trace("ZDS4_REPLAY: %s line %lu is no event; passed over\n", path, static_cast<unsigned long>(number));
            return;
        }
        auto found = std::find_if(recording->scripts.begin(), recording->scripts.end(),
                                  [&](const auto &s) { return s->serial == event->serial; });
        if (found == recording->scripts.end()) {
            // No script is created, so each later event of this serial number ends here too.
            if (event->serial.size() > kMaxSerialLength) {
                trace("ZDS4_REPLAY: serial number %s is too long to list\n", event->serial.c_str());
                return;
            }
            recording->scripts.push_back(std::make_unique<Script>());
            recording->scripts.back()->serial = event->serial;
            found = recording->scripts.end() - 1;
        }
        Script &s = **found;
        // Must come before the move below, which empties the event.
        if (event->kind == "exchange" && !event->request.empty())
            ++s.recordedExchanges;
        s.events.push_back(std::move(*event));
        // Pushed together with the event, so lines[i] stays the file line of events[i].
        s.lines.push_back(number);
    }, why);
    if (!read) {
        // Said where zds4 replay listens too: else its program only says it found no controller.
        recordingFailed("ZDS4_REPLAY: cannot replay " + std::string(path) + ": " + why + "; no controller replays it");
        return nullptr;
    }
    slot = std::move(recording);
    return slot.get();
}

// Shows one byte for the mismatch text, ending in its hex value, such as (0x41). The index may
// equal the size when one request is the beginning of the other; then the end is described
// instead.
std::string describeByte(const std::string &bytes, std::size_t at) {
    if (at >= bytes.size())
        return "nothing (the request ends)";
    const std::string shown = recording::quoted(bytes.substr(at, 1));
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bytes[at]));
    return shown + " (" + hex + ")";
}

// Called by close() with the script's mutex held. The counts run on over all opens of the serial
// number, so a second session's line includes the first one's exchanges.
void report(const Recording &recording, Script &s) {
    const std::optional<std::string> name = environmentPath("ZDS4_REPLAY_REPORT");
    if (!name)
        return;
    const char *path = name->c_str();
    std::string line = s.serial + ": replayed " + std::to_string(s.replayed) + " of " +
                       std::to_string(s.recordedExchanges) + " recorded exchanges of " + recording.path;
    line += s.firstMismatch.empty() ? "; every request matched\n" : "; first mismatch: " + s.firstMismatch + "\n";
    // Opened as a recording is: no link followed, no FIFO waited on, a regular file of our own.
    std::string why;
    const int fd = openRecordingFile(path, why);
    if (fd < 0) {
        trace("ZDS4_REPLAY_REPORT: cannot write %s: %s\n", path, why.c_str());
        return;
    }
#ifdef _WIN32
    // The line goes out in a single call, and a partial write counts as a failure.
    const bool whole = ::_write(fd, line.data(), static_cast<unsigned>(line.size())) == static_cast<int>(line.size());
    ::_close(fd);
#else
    const bool whole = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
#endif
    if (!whole)
        trace("ZDS4_REPLAY_REPORT: writing %s failed\n", path);
}

// One open session on a Script. write() matches a request and queues its reply, the reads hand
// that reply out as its bytes fall due, and close() consumes the recorded close. Where both locks
// are needed, the script's mutex is taken before mutex_; the opposite order could deadlock.
class ReplayDevice final : public Device {
public:
    ReplayDevice(const Recording &recording, Script &script) : recording_(recording), s_(script) {
        // Looked up once per open. Only the exact value "fast" makes replies due at once; anything
        // else keeps the recorded pace.
        const char *timing = std::getenv("ZDS4_REPLAY_TIMING");
        fast_ = timing && std::strcmp(timing, "fast") == 0;
    }
    ~ReplayDevice() override {
        if (!closed_)
            close();
    }

    // The write time-out is ignored because a replayed write never waits.
    FT_STATUS setTimeouts(uint32_t readMs, uint32_t) override {
        readMs_ = readMs;
        return FT_OK;
    }
    FT_STATUS setBaudRate(uint32_t) override { return FT_OK; }
    FT_STATUS setDataCharacteristics(uint8_t, uint8_t, uint8_t) override { return FT_OK; }
    // Drops the undelivered rest of the current reply and its status, but leaves the script's
    // position alone.
    FT_STATUS purge(uint32_t) override {
        std::lock_guard lock(mutex_);
        reply_.clear();
        given_ = 0;
        readStatus_ = FT_OK;
        return FT_OK;
    }

    FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) override {
        const std::string request(reinterpret_cast<const char *>(data), size);
        std::lock_guard script(s_.mutex);
        // Bytes the recorded library drained unasked are of no use to this one.
        while (s_.next < s_.events.size() && s_.events[s_.next].kind == "exchange" && s_.events[s_.next].request.empty())
            ++s_.next;
        // From here the previous reply is gone, even if this request turns out to be refused.
        std::lock_guard lock(mutex_);
        reply_.clear();
        given_ = 0;
        readStatus_ = FT_OK;
        *written = size;
        // The next event is an open or a close, or the script has ended. The position stays put,
        // so close() can still find its recorded close.
        if (s_.next >= s_.events.size() || s_.events[s_.next].kind != "exchange") {
            mismatch("a request beyond what was recorded before the close: " + recording::quoted(request));
            *written = 0;
            return FT_IO_ERROR;
        }
        const Event &e = s_.events[s_.next];
        // Stops at the first difference or at the shorter end, so both iterators must be at their
        // ends for a match. Recorded "ABC" against sent "ABD" gives at = 2, reported as byte 3.
        // The position does not move, so the right request can still follow.
        const auto differ = std::mismatch(e.request.begin(), e.request.end(), request.begin(), request.end());
        if (differ.first != e.request.end() || differ.second != request.end()) {
            const std::size_t at = static_cast<std::size_t>(differ.first - e.request.begin());
            mismatch("line " + std::to_string(s_.lines[s_.next]) + ": the request differs at byte " +
                     std::to_string(at + 1) + ": recorded " + describeByte(e.request, at) + ", sent " +
                     describeByte(request, at));
            *written = 0;
            return FT_IO_ERROR;
        }
        // A recorded write failure counts as replayed too, since the request itself matched.
        ++s_.next;
        ++s_.replayed;
        queue(e, Clock::now());
        if (e.writeStatus != FT_OK)
            *written = 0;
        return e.writeStatus;
    }

    FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override {
        return readAvailable(data, size, kNoStop, readMs_, got);
    }
    FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) override {
        *got = 0;
        if (size == 0)
            return FT_OK;
        // Before mutex_ is taken, because this call locks the script's mutex and then mutex_
        // itself.
        takeUnaskedBytes();
        std::unique_lock lock(mutex_);
        // The caller's wait can shorten the read time-out but not extend it: 3000 against 10000
        // waits 3000 ms.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::min(waitMs, readMs_));
        while (true) {
            // The flag is never cleared, so after cancelReads() every later read of at least one
            // byte on this device fails as well.
            if (cancelled_)
                return FT_IO_ERROR;
            // Counts from the start of the reply, so it includes the given_ bytes already handed
            // over.
            const std::size_t due = dueBytes(Clock::now());
            if (due > given_) {
                std::size_t n = std::min<std::size_t>(size, due - given_);
                // The stop byte is delivered as the last one: with "AB\rCD" due and CR as stop, n
                // becomes 3 and "CD" waits for the next read.
                if (stop != kNoStop)
                    if (const void *end = std::memchr(reply_.data() + given_, stop, n))
                        n = static_cast<std::size_t>(static_cast<const char *>(end) - (reply_.data() + given_)) + 1;
                std::memcpy(data, reply_.data() + given_, n);
                given_ += n;
                *got = static_cast<uint32_t>(n);
                return FT_OK;
            }
            // A recorded read status comes only after the last reply byte, and once; the next read
            // sees plain silence.
            if (given_ == reply_.size() && readStatus_ != FT_OK) {
                const FT_STATUS status = readStatus_;
                readStatus_ = FT_OK;
                return status;
            }
            // Sleeps until the next byte is due or the deadline, whichever is earlier. With
            // nothing left to deliver, only the deadline or a wake-up ends the wait.
            const Clock::time_point wake =
                given_ < reply_.size() ? std::min(deadline, dueTime(given_)) : deadline;
            // Tested after the due bytes, so a wait of 0 still hands over what has arrived.
            if (Clock::now() >= deadline)
                return FT_OK; // silence, as recorded
            woken_.wait_until(lock, wake);
        }
    }

    void cancelReads() override {
        // Setting the flag under the lock keeps a reader from missing the notification between its
        // check and its wait.
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        woken_.notify_all();
    }
    FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) override {
        std::lock_guard lock(mutex_);
        *rxBytes = static_cast<uint32_t>(dueBytes(Clock::now()) - given_);
        *txBytes = 0;
        *eventStatus = 0;
        return FT_OK;
    }
    // Returns the recorded close status if a close is next; otherwise the position stays and the
    // result is FT_OK. The script is released either way, so the serial number can be opened
    // again. A second call does nothing.
    FT_STATUS close() override {
        if (closed_)
            return FT_OK;
        closed_ = true;
        std::lock_guard script(s_.mutex);
        FT_STATUS status = FT_OK;
        // Passes over bytes that came without a request, which would otherwise hide the recorded
        // close.
        while (s_.next < s_.events.size() && s_.events[s_.next].kind == "exchange" && s_.events[s_.next].request.empty())
            ++s_.next;
        if (s_.next < s_.events.size() && s_.events[s_.next].kind == "close")
            status = s_.events[s_.next++].status;
        s_.open = false;
        report(recording_, s_);
        return status;
    }

private:
    // Called with both locks held.
    void mismatch(const std::string &why) {
        traceReason(protocol::TraceReason::ReplayRefused, "ZDS4_REPLAY: %s: %s\n", s_.serial.c_str(), why.c_str());
        if (s_.firstMismatch.empty())
            s_.firstMismatch = why;
    }

    // Called with mutex_ held: the reply of an exchange from `start` on.
    void queue(const Event &e, Clock::time_point start) {
        reply_ = e.reply;
        given_ = 0;
        readStatus_ = e.readStatus;
        start_ = start;
        firstMs_ = e.firstMs.value_or(0);
        // A missing or smaller last time becomes the first one, so the span between them is never
        // negative.
        lastMs_ = std::max(firstMs_, e.lastMs.value_or(firstMs_));
    }

    // Late bytes that came with no request: handed over when the line is read between requests.
    void takeUnaskedBytes() {
        std::lock_guard script(s_.mutex);
        std::lock_guard lock(mutex_);
        // Only once the present reply is used up, so that unasked bytes cannot overwrite it.
        if (given_ < reply_.size() || s_.next >= s_.events.size())
            return;
        const Event &e = s_.events[s_.next];
        if (e.kind != "exchange" || !e.request.empty())
            return;
        // replayed is not raised, as recordedExchanges leaves these events out as well.
        ++s_.next;
        queue(e, Clock::now());
    }

    // When byte i of the reply arrives: the first at first_ms, the last at last_ms, evenly between.
    Clock::time_point dueTime(std::size_t i) const {
        if (fast_ || reply_.empty())
            return start_;
        // Five bytes from 10 ms to 50 ms arrive 10 ms apart, so byte 2 is due at 30 ms. A single
        // byte is handled apart because its divisor would be zero.
        const double ms = reply_.size() == 1 ? firstMs_
                                             : firstMs_ + (lastMs_ - firstMs_) * static_cast<double>(i) /
                                                              static_cast<double>(reply_.size() - 1);
        return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
    }
    // The counterpart of dueTime: how many bytes have arrived by now. In the same example, 30 ms
    // gives a share of 0.5, then 0.5 * 4 + 1 = 3 bytes.
    std::size_t dueBytes(Clock::time_point now) const {
        if (fast_ || reply_.empty())
            return reply_.size();
        const double ms = std::chrono::duration<double, std::milli>(now - start_).count();
        if (ms < firstMs_)
            return 0;
        if (reply_.size() == 1 || ms >= lastMs_)
            return reply_.size();
        // The returns above leave firstMs_ <= ms < lastMs_, so the divisor is above zero.
        const double share = (ms - firstMs_) / (lastMs_ - firstMs_);
        const auto n = static_cast<std::size_t>(share * static_cast<double>(reply_.size() - 1)) + 1;
        // Rounding must not take the count below given_, or the subtraction in getStatus() would
        // wrap.
        return std::clamp(n, given_, reply_.size());
    }

    const Recording &recording_;
    Script &s_;
    bool fast_ = false;
    bool closed_ = false;
    uint32_t readMs_ = 10000;
    // Guards the reply, its progress and timing, and cancelled_.
    std::mutex mutex_;
    std::condition_variable woken_;
    bool cancelled_ = false;
    std::string reply_;
    // Bytes of reply_ already handed over; never more than its size.
    std::size_t given_ = 0;
    FT_STATUS readStatus_ = FT_OK;
    Clock::time_point start_;
    double firstMs_ = 0, lastMs_ = 0;
};

// Moves on to the next recorded open, skipping whatever an earlier session left unreplayed. A
// recorded open that failed is consumed as well, so the following attempt meets the one after it.
FT_STATUS openReplay(Recording &recording, Script &s, std::unique_ptr<Device> &out) {
    std::lock_guard lock(s.mutex);
    // Refused without using up an event, since two devices on one script would take each other's
    // exchanges.
    if (s.open)
        return FT_DEVICE_NOT_OPENED;
    while (s.next < s.events.size() && s.events[s.next].kind != "open")
        ++s.next;
    if (s.next >= s.events.size()) {
        trace("ZDS4_REPLAY: %s is not opened again in the recording\n", s.serial.c_str());
        return FT_DEVICE_NOT_OPENED;
    }
    const FT_STATUS status = s.events[s.next++].status;
    if (status != FT_OK)
        return status;
    s.open = true;
    out = std::make_unique<ReplayDevice>(recording, s);
    return FT_OK;
}

} // namespace

// Lists the serial numbers in order of first appearance. Empty without ZDS4_REPLAY or when its
// file is refused.
std::vector<DeviceEntry> listReplayedDevices() {
    std::vector<DeviceEntry> list;
    Recording *recording = loadRecording();
    if (!recording)
        return list;
    for (const auto &script : recording->scripts) {
        DeviceEntry entry;
        entry.serialNumber = script->serial;
        Script *s = script.get();
        // Plain pointers suffice because loadRecording keeps the recording for the life of the
        // process.
        entry.open = [recording, s](std::unique_ptr<Device> &out) { return openReplay(*recording, *s, out); };
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace zds4::driver
