/*
 * Imitates a serial driver from a script. A write moves the next queued reply into pending_, and
 * both read calls go through take, which waits in awaitBytes, asks available() how much has
 * arrived and advances readAt_. Pacing, late replies, endless filler and the read limit each
 * narrow or widen what available() reports. Recorded calls first pass through enter, where a
 * scripted failure can end them before they change the queue. Only the wait and its cancellation
 * are guarded by wakeMutex_; the script itself is set up without a lock.
 */
#include "scripted_device.h"

#include <algorithm>
#include <cstring>

namespace zds4::test {

using namespace zds4::driver;

void ScriptedDevice::failOn(const std::string &op, FT_STATUS status, int nth) {
    // nth counts from the calls already seen: after three writes, nth 0 stores index 3, which the
    // fourth write looks up.
    failures_[op][seen_[op] + nth] = status;
}

FT_STATUS ScriptedDevice::enter(const std::string &op, std::vector<uint64_t> args) {
    calls_.push_back({op, std::move(args)});
    // Indexes start at 0 and never repeat, since clearRecord leaves seen_ alone, so a scripted
    // failure strikes once.
    const int index = seen_[op]++;
    auto ops = failures_.find(op);
    if (ops == failures_.end())
        return FT_OK;
    auto it = ops->second.find(index);
    return it == ops->second.end() ? FT_OK : it->second;
}

std::vector<std::string> ScriptedDevice::callNames() const {
    std::vector<std::string> names;
    for (const Call &c : calls_)
        names.push_back(c.op);
    return names;
}

size_t ScriptedDevice::count(std::string_view op) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call &c) { return c.op == op; }));
}

// Walks back from the newest call and stops at the first Write it meets; with no write recorded it
// counts every recorded read.
size_t ScriptedDevice::readsAfterLastWrite() const {
    size_t reads = 0;
    for (auto c = calls_.rbegin(); c != calls_.rend() && c->op != "Write"; ++c)
        reads += c->op == "Read";
    return reads;
}

std::string ScriptedDevice::written() const {
    std::string all;
    for (const std::string &f : frames_)
        all += f;
    return all;
}

FT_STATUS ScriptedDevice::setTimeouts(uint32_t readMs, uint32_t writeMs) {
    // A scripted failure leaves the earlier read time-out in force.
    if (FT_STATUS s = enter("SetTimeouts", {readMs, writeMs}))
        return s;
    readMs_ = readMs;
    return FT_OK;
}

FT_STATUS ScriptedDevice::setBaudRate(uint32_t baud) { return enter("SetBaudRate", {baud}); }

FT_STATUS ScriptedDevice::setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) {
    return enter("SetDataCharacteristics", {wordLength, stopBits, parity});
}

FT_STATUS ScriptedDevice::purge(uint32_t mask) {
    if (FT_STATUS s = enter("Purge", {mask}))
        return s;
    if (!(mask & FT_PURGE_RX))
        return FT_OK;
    if (pace_.count() > 0) {
        // What has not arrived yet keeps coming; an endless reply goes on.
        const auto arrived = static_cast<size_t>((Clock::now() - pacedFrom_) / pace_);
        // Skips what has arrived but is unread. With 8 bytes pending and 5 intervals gone, readAt_
        // becomes 5 and the last 3 still come. The max keeps readAt_ from moving back.
        readAt_ = std::max(readAt_, endless_ ? arrived : std::min(arrived, pending_.size()));
        if (endless_ && readAt_ > pending_.size()) {
            // Moves the start of pacing on by the filler dropped, so the arrived count falls by as
            // much as readAt_. With 4 bytes pending and readAt_ at 10, both drop by 6.
            pacedFrom_ += pace_ * static_cast<int64_t>(readAt_ - pending_.size());
            readAt_ = pending_.size();
        }
    } else if (!endless_ && lateToCome()) {
        // Only the bytes ahead of the late part have arrived, so only they go; the rest now starts
        // at 0 and keeps its arrival time in lateAt_.
        pending_.erase(0, std::max(readAt_, lateFrom_));
        readAt_ = 0;
        lateFrom_ = 0;
    } else {
        pending_.clear();
        readAt_ = 0;
        endless_ = false;
        lateFrom_ = kNotLate;
    }
    return FT_OK;
}

FT_STATUS ScriptedDevice::write(const uint8_t *data, uint32_t size, uint32_t *written) {
    if (FT_STATUS s = enter("Write", {size}))
        return s;
    uint32_t n = size;
    if (shortWrite_ >= 0) {
        n = std::min<uint32_t>(size, static_cast<uint32_t>(shortWrite_));
        shortWrite_ = -1;
    }
    // The whole frame is recorded even when the caller is told of a short write.
    frames_.emplace_back(reinterpret_cast<const char *>(data), size);
    *written = n;
    if (!replies_.empty()) {
        // Removes the bytes already read, then shifts lateFrom_ to match: a late part at 10 with 4
        // bytes read now starts at 6. Unread bytes stay ahead of the new reply.
        pending_.erase(0, readAt_);
        if (lateFrom_ != kNotLate)
            lateFrom_ = lateFrom_ > readAt_ ? lateFrom_ - readAt_ : 0;
        readAt_ = 0;
        if (replies_.front().delay.count() > 0) {
            lateFrom_ = pending_.size();
            lateAt_ = Clock::now() + replies_.front().delay;
        }
        pending_ += replies_.front().bytes;
        endless_ = replies_.front().endless;
        replies_.pop_front();
    }
    pacedFrom_ = Clock::now();
    return FT_OK;
}

void ScriptedDevice::respondEndless(std::string_view prefix, char filler) {
    replies_.push_back({std::string(prefix), true});
    filler_ = filler;
}

uint64_t ScriptedDevice::available() const {
    uint64_t n = pending_.size() - readAt_;
    // Stands for a supply without end; the limits below can still lower it.
    if (endless_)
        n = UINT32_MAX;
    if (pace_.count() > 0) {
        // One byte per interval since the write; readAt_ counts what was taken.
        const auto arrived = static_cast<uint64_t>((Clock::now() - pacedFrom_) / pace_);
        n = arrived > readAt_ ? std::min<uint64_t>(n, arrived - readAt_) : 0;
    }
    if (lateToCome())
        n = std::min<uint64_t>(n, lateFrom_ > readAt_ ? lateFrom_ - readAt_ : 0);
    return std::min(n, readLimit_);
}

bool ScriptedDevice::awaitBytes(uint32_t waitMs) {
    std::unique_lock lock(wakeMutex_);
    if (cancelled_)
        return false;
    // Also returns at once when nothing is there and waiting is off; take then delivers zero
    // bytes, which is how a time-out looks to the reader.
    if (!waitWhenEmpty_ || available() > 0)
        return true;
    auto until = Clock::now() + std::chrono::milliseconds(std::min(waitMs, readMs_));
    const bool more = endless_ || readAt_ < pending_.size();
    // The byte at offset readAt_ is due after readAt_ + 1 intervals: with 3 taken, the fourth
    // comes 4 intervals after pacedFrom_.
    if (pace_.count() > 0 && more && readLimit_ > 0)
        until = std::min(until, pacedFrom_ + pace_ * static_cast<int64_t>(readAt_ + 1));
    if (lateToCome())
        until = std::min(until, lateAt_);
    // Raised under the lock that the wait gives up, so awaitBlockedRead sees the count only once
    // this read is really waiting.
    ++blockedReads_;
    blocked_.notify_all();
    // Only a cancel ends this early. Running to the deadline also returns true, so take must ask
    // available() again.
    wake_.wait_until(lock, until, [this] { return cancelled_; });
    --blockedReads_;
    return !cancelled_;
}

bool ScriptedDevice::awaitBlockedRead(std::chrono::milliseconds bound) {
    std::unique_lock lock(wakeMutex_);
    return blocked_.wait_for(lock, bound, [this] { return blockedReads_ > 0; });
}

void ScriptedDevice::cancelReads() {
    {
        // Setting the flag under the lock keeps a read from missing the wake-up between its check
        // and its wait. The flag is never cleared, so later reads fail as well.
        std::lock_guard lock(wakeMutex_);
        cancelled_ = true;
    }
    wake_.notify_all();
}

FT_STATUS ScriptedDevice::take(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) {
    if (!awaitBytes(waitMs))
        return FT_IO_ERROR;
    const uint64_t n = std::min<uint64_t>(size, available());
    uint64_t i = 0;
    while (i < n) {
        const size_t at = readAt_ + static_cast<size_t>(i);
        // Past the end of pending_ the bytes are filler, which happens only for an endless reply.
        const uint8_t byte = at < pending_.size() ? static_cast<uint8_t>(pending_[at]) : static_cast<uint8_t>(filler_);
        data[i++] = byte;
        // The stop byte is stored and counted before the loop ends.
        if (stop != kNoStop && byte == stop)
            break;
    }
    readAt_ += static_cast<size_t>(i);
    if (endless_ && readAt_ > pending_.size()) {
        // The filler is made up as it is read; keep the offsets small.
        pacedFrom_ += pace_ * static_cast<int64_t>(readAt_ - pending_.size());
        readAt_ = pending_.size();
    }
    // UINT64_MAX means no limit and must not be counted down.
    if (readLimit_ != UINT64_MAX)
        readLimit_ -= i;
    *got = static_cast<uint32_t>(i);
    return FT_OK;
}

FT_STATUS ScriptedDevice::read(uint8_t *data, uint32_t size, uint32_t *got) {
    // Byte reads are recorded by count only; a 99999-point reply would flood the record.
    if (recordReads_)
        if (FT_STATUS s = enter("Read", {size}))
            return s;
    return take(data, size, kNoStop, readMs_, got);
}

FT_STATUS ScriptedDevice::readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) {
    // Recorded as a read: to the tests they are the same driver call.
    if (recordReads_)
        if (FT_STATUS s = enter("Read", {size}))
            return s;
    return take(data, std::min(size, perRead_), stop, waitMs, got);
}

FT_STATUS ScriptedDevice::getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) {
    if (FT_STATUS s = enter("GetStatus", {}))
        return s;
    *rxBytes = static_cast<uint32_t>(pending_.size() - readAt_);
    *txBytes = 0;
    *eventStatus = eventStatus_;
    return FT_OK;
}

FT_STATUS ScriptedDevice::close() {
    // Set first, so closed() is true even when the close is scripted to fail.
    closed_ = true;
    return enter("Close", {});
}

} // namespace zds4::test
