#include "scripted_device.h"

#include <algorithm>
#include <cstring>

namespace zds4::test {

using namespace zds4::driver;

void ScriptedDevice::failOn(const std::string &op, FT_STATUS status, int nth) {
    failures_[op][seen_[op] + nth] = status;
}

FT_STATUS ScriptedDevice::enter(const std::string &op, std::vector<uint64_t> args) {
    calls_.push_back({op, std::move(args)});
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

std::string ScriptedDevice::written() const {
    std::string all;
    for (const std::string &f : frames_)
        all += f;
    return all;
}

FT_STATUS ScriptedDevice::setTimeouts(uint32_t readMs, uint32_t writeMs) {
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
    if (mask & FT_PURGE_RX) {
        pending_.clear();
        readAt_ = 0;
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
    frames_.emplace_back(reinterpret_cast<const char *>(data), size);
    *written = n;
    if (!replies_.empty()) {
        pending_.erase(0, readAt_);
        readAt_ = 0;
        pending_ += replies_.front();
        replies_.pop_front();
    }
    return FT_OK;
}

FT_STATUS ScriptedDevice::read(uint8_t *data, uint32_t size, uint32_t *got) {
    // Byte reads are recorded by count only; a 99999-point reply would flood the record.
    if (recordReads_)
        if (FT_STATUS s = enter("Read", {size}))
            return s;
    uint64_t n = std::min<uint64_t>({size, pending_.size() - readAt_, readLimit_});
    std::memcpy(data, pending_.data() + readAt_, static_cast<size_t>(n));
    readAt_ += static_cast<size_t>(n);
    if (readLimit_ != UINT64_MAX)
        readLimit_ -= n;
    *got = static_cast<uint32_t>(n);
    return FT_OK;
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
    closed_ = true;
    return enter("Close", {});
}

} // namespace zds4::test
