// What the fuzz targets share: a device whose reply is the fuzzer's input,
// and a reader of the few parameters that come before that reply.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "link/driver.h"
#include "link/trace.h"
#include "link/transport.h"

namespace zds4::fuzz {

// Answers every request with the bytes it was given; when they run out a read
// times out at once, as a silent controller would after its time-out.
class ReplyDevice final : public driver::Device {
public:
    void serve(const uint8_t *data, size_t size) {
        data_ = data;
        size_ = size;
        at_ = 0;
    }
    driver::FT_STATUS setTimeouts(uint32_t, uint32_t) override { return driver::FT_OK; }
    driver::FT_STATUS setBaudRate(uint32_t) override { return driver::FT_OK; }
    driver::FT_STATUS setDataCharacteristics(uint8_t, uint8_t, uint8_t) override { return driver::FT_OK; }
    // The input is what arrives after the request, so the purge before it keeps it.
    driver::FT_STATUS purge(uint32_t) override { return driver::FT_OK; }
    driver::FT_STATUS write(const uint8_t *, uint32_t size, uint32_t *written) override {
        *written = size;
        return driver::FT_OK;
    }
    driver::FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override {
        const size_t n = std::min<size_t>(size, size_ - at_);
        if (n != 0)
            std::memcpy(data, data_ + at_, n);
        at_ += n;
        *got = static_cast<uint32_t>(n);
        return driver::FT_OK;
    }
    // What has "arrived" is all that is left, up to the stop byte.
    driver::FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t, uint32_t *got) override {
        size_t n = std::min<size_t>(size, size_ - at_);
        if (stop != driver::kNoStop && n != 0)
            if (const void *end = std::memchr(data_ + at_, stop, n))
                n = static_cast<size_t>(static_cast<const uint8_t *>(end) - (data_ + at_)) + 1;
        if (n != 0)
            std::memcpy(data, data_ + at_, n);
        at_ += n;
        *got = static_cast<uint32_t>(n);
        return driver::FT_OK;
    }
    driver::FT_STATUS getStatus(uint32_t *rx, uint32_t *tx, uint32_t *events) override {
        *rx = static_cast<uint32_t>(size_ - at_);
        *tx = 0;
        *events = 0;
        return driver::FT_OK;
    }
    driver::FT_STATUS close() override { return driver::FT_OK; }

private:
    const uint8_t *data_ = nullptr;
    size_t size_ = 0;
    size_t at_ = 0;
};

// Every trace text is formatted and looked at, so that a reply traced as
// text is read to its end under the sanitizers.
inline void readTrace(const char *text) {
    volatile size_t length = std::strlen(text);
    (void)length;
}

// A fresh device and handle for every input: an input whose reply failed
// leaves its handle unsettled, and the next exchange on that handle would wait
// for the line to fall quiet (hundreds of milliseconds of real time). A new
// controller per input keeps every input as fast as the first, and the
// quiet-line rule as callers see it. An attach and a close cost a table slot
// and a lock, nothing like an open of a real port.
struct Link {
    ReplyDevice *device = nullptr;
    driver::FT_HANDLE handle = nullptr;

    Link() { setTraceSink(readTrace); }
    ~Link() { release(); }
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    driver::FT_HANDLE fresh() {
        release();
        auto owner = std::make_shared<ReplyDevice>();
        device = owner.get();
        handle = driver::attachDevice(std::move(owner));
        return handle;
    }

private:
    void release() {
        if (handle != nullptr)
            driver::FT_Close(handle);
        handle = nullptr;
        device = nullptr;
    }
};

inline Link &link() {
    static Link l;
    return l;
}

// Parameters from the front of the input; missing bytes read as 0.
class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    uint32_t u32() { return static_cast<uint32_t>(u16()) | static_cast<uint32_t>(u16()) << 16; }
    uint64_t u64() { return static_cast<uint64_t>(u32()) | static_cast<uint64_t>(u32()) << 32; }
    // Hands the rest of the input to the device as its reply.
    driver::FT_HANDLE reply() {
        Link &l = link();
        const driver::FT_HANDLE handle = l.fresh();
        l.device->serve(data_ + at_, size_ - at_);
        at_ = size_;
        return handle;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

// What every setting engine takes besides its value: a row of its table, a
// target character (the six there are), the direction and the BCC flag.
struct SettingCall {
    int32_t row;
    char target;
    uint32_t io;
    bool bcc;
    SettingCall(Input &in, size_t rows)
        : row(static_cast<int32_t>(in.byte() % rows)), target(static_cast<char>('0' + in.byte() % 6)),
          io(in.byte() & 1u), bcc(in.byte() & 1) {}
};

} // namespace zds4::fuzz
