// ZDS4_RECORD: a device that passes every call on and writes down what crossed it.
#include "link/recording.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include "link/driver.h"
#include "link/environment_path.h"
#include "link/recording_format.h"
#include "link/recording_open.h"
#include "link/trace.h"

namespace zds4::driver {
namespace {

using Seconds = std::chrono::duration<double>;
using Milliseconds = std::chrono::duration<double, std::milli>;

// One recording file per process, shared by every device; each event is one
// write of a whole line to a file opened for appending, so that the lines of
// threads and of other processes recording into it never mix.
class RecordingFile {
public:
    // The file ZDS4_RECORD names now; each stays open for the life of the process.
    static RecordingFile *forEnvironment() {
        const std::optional<std::string> path = environmentPath("ZDS4_RECORD");
        if (!path)
            return nullptr;
        static std::mutex mutex;
        static std::map<std::string, std::unique_ptr<RecordingFile>> files;
        std::lock_guard lock(mutex);
        auto &file = files[*path];
        if (!file)
            file.reset(new RecordingFile(path->c_str()));
        return file->fd_ >= 0 ? file.get() : nullptr;
    }

    double secondsSinceStart() const { return Seconds(Clock::now() - start_).count(); }

    void append(const std::string &line) {
        std::lock_guard lock(mutex_);
#ifdef _WIN32
        const long long written = ::_write(fd_, line.data(), static_cast<unsigned>(line.size()));
#else
        const long long written = ::write(fd_, line.data(), line.size());
#endif
        if (written != static_cast<long long>(line.size()) && !failed_) {
            failed_ = true;
            const std::string why = written < 0 ? std::strerror(errno) : "the disk took only part of a line";
            recordingFailed("ZDS4_RECORD: writing " + path_ + " failed: " + why + "; later lines may be missing");
        }
    }

private:
    explicit RecordingFile(const char *path) : path_(path), start_(Clock::now()) {
        // The user's own permissions only: a recording holds what the controller said.
        std::string why;
        fd_ = openRecordingFile(path, why);
        if (fd_ < 0) {
            recordingFailed("ZDS4_RECORD: cannot record into " + path_ + ": " + why + "; nothing is recorded");
            return;
        }
        char started[32] = "?";
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
#ifdef _WIN32
        gmtime_s(&utc, &now);
#else
        gmtime_r(&now, &utc);
#endif
        std::strftime(started, sizeof started, "%Y-%m-%dT%H:%M:%SZ", &utc);
#ifdef _WIN32
        const long pid = static_cast<long>(::_getpid());
#else
        const long pid = static_cast<long>(::getpid());
#endif
        append("# zds4 link recording, format 1\n# process " + std::to_string(pid) + " started " + started + "\n");
    }

    std::string path_;
    int fd_ = -1;
    bool failed_ = false;
    Clock::time_point start_;
    std::mutex mutex_;
};

class RecordingDevice final : public Device {
public:
    RecordingDevice(std::unique_ptr<Device> inner, std::string serial, RecordingFile &file)
        : inner_(std::move(inner)), file_(file) {
        pending_.serial = std::move(serial);
        recordStatus("open", FT_OK);
    }
    ~RecordingDevice() override { flush(); }

    FT_STATUS setTimeouts(uint32_t readMs, uint32_t writeMs) override { return inner_->setTimeouts(readMs, writeMs); }
    FT_STATUS setBaudRate(uint32_t baud) override { return inner_->setBaudRate(baud); }
    FT_STATUS setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override {
        return inner_->setDataCharacteristics(wordLength, stopBits, parity);
    }
    // A purge begins an exchange: whatever came before belongs to the last one.
    FT_STATUS purge(uint32_t mask) override {
        flush();
        return inner_->purge(mask);
    }
    FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) override {
        flush();
        const Clock::time_point begin = Clock::now();
        const FT_STATUS status = inner_->write(data, size, written);
        wrote_ = Clock::now();
        open_ = true;
        pending_.request.assign(reinterpret_cast<const char *>(data), *written);
        pending_.writeStatus = status;
        pending_.writeMs = Milliseconds(wrote_ - begin).count();
        pending_.seconds = file_.secondsSinceStart();
        return status;
    }
    FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override {
        const Clock::time_point begin = Clock::now();
        const FT_STATUS status = inner_->read(data, size, got);
        return took(begin, status, data, *got);
    }
    FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) override {
        const Clock::time_point begin = Clock::now();
        const FT_STATUS status = inner_->readAvailable(data, size, stop, waitMs, got);
        return took(begin, status, data, *got);
    }
    void cancelReads() override { inner_->cancelReads(); }
    FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) override {
        return inner_->getStatus(rxBytes, txBytes, eventStatus);
    }
    FT_STATUS close() override {
        flush();
        const FT_STATUS status = inner_->close();
        recordStatus("close", status);
        return status;
    }

private:
    FT_STATUS took(Clock::time_point begin, FT_STATUS status, const uint8_t *data, uint32_t got) {
        const Clock::time_point now = Clock::now();
        if (!open_) {
            // Bytes with no request of their own: late ones that the line's quiet gap drains.
            if (got == 0 && status == FT_OK)
                return status;
            open_ = true;
            wrote_ = begin;
            pending_.seconds = file_.secondsSinceStart();
        }
        pending_.waitedMs += Milliseconds(now - begin).count();
        if (got > 0) {
            const double at = Milliseconds(now - wrote_).count();
            if (!pending_.firstMs)
                pending_.firstMs = at;
            pending_.lastMs = at;
            pending_.reply.append(reinterpret_cast<const char *>(data), got);
        }
        if (status != FT_OK && pending_.readStatus == FT_OK)
            pending_.readStatus = status;
        return status;
    }

    void flush() {
        if (!open_)
            return;
        pending_.kind = "exchange";
        file_.append(recording::formatEvent(pending_));
        const std::string serial = std::move(pending_.serial);
        pending_ = {};
        pending_.serial = serial;
        open_ = false;
    }

    void recordStatus(const char *kind, FT_STATUS status) {
        recording::Event e;
        e.seconds = file_.secondsSinceStart();
        e.serial = pending_.serial;
        e.kind = kind;
        e.status = status;
        file_.append(recording::formatEvent(e));
    }

    std::unique_ptr<Device> inner_;
    RecordingFile &file_;
    recording::Event pending_;
    bool open_ = false; // an exchange is being gathered
    Clock::time_point wrote_;
};

} // namespace

std::unique_ptr<Device> recordIfAsked(std::unique_ptr<Device> device, const std::string &serial) {
    RecordingFile *file = RecordingFile::forEnvironment();
    if (!file || !device)
        return device;
    return std::make_unique<RecordingDevice>(std::move(device), serial, *file);
}

void recordFailedOpen(const std::string &serial, FT_STATUS status) {
    RecordingFile *file = RecordingFile::forEnvironment();
    if (!file)
        return;
    recording::Event e;
    e.seconds = file->secondsSinceStart();
    e.serial = serial;
    e.kind = "open";
    e.status = status;
    file->append(recording::formatEvent(e));
}

} // namespace zds4::driver
