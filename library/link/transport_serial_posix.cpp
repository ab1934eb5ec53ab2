// POSIX serial ports; Windows reaches its ports through the vendor driver instead.
#include "link/transport_serial.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

#include <algorithm>
#include <atomic>

#include "link/trace.h"
#include "link/usb_ports.h"

namespace zds4::driver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr FT_STATUS FT_INVALID_BAUD_RATE = 7;
constexpr FT_STATUS FT_INVALID_ARGS = 16;

speed_t speedFor(uint32_t baud) {
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return 0;
    }
}

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}

// A terminal's read timer (VTIME) ends a blocking read only where the
// terminal's own line discipline serves the read: not on a pseudo-terminal's
// master side, not under another line discipline.
bool terminalTimerApplies(int fd) {
#ifdef __linux__
    unsigned ptyNumber = 0;
    if (::ioctl(fd, TIOCGPTN, &ptyNumber) == 0)
        return false; // a pseudo-terminal master
    int discipline = -1;
    return ::ioctl(fd, TIOCGETD, &discipline) == 0 && discipline == N_TTY;
#else
    (void)fd;
    return false;
#endif
}

// A USB adapter holds received bytes until its latency timer runs out (16 ms
// unless lowered), which would dominate every exchange: ask the driver for low
// latency and lower the timer to 1 ms where sysfs lets us.
void askForLowLatency(int fd, const std::string &path) {
    const std::string tty = ttyNameOf(path);
    if (tty.rfind("ttyUSB", 0) != 0)
        return;
    bool granted = false;
#ifdef __linux__
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        granted = ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
    }
#else
    (void)fd;
#endif
    const bool timerLowered = lowerLatencyTimer(deviceTree().sys, tty);
    static std::atomic<bool> told{false};
    if (!granted && !timerLowered && !told.exchange(true))
        trace("serial port %s: low latency not granted and latency_timer not writable; replies wait for the "
              "adapter's latency timer (see the udev rule in docs/configuration.md)\n",
              path.c_str());
}

class SerialPort final : public Device {
public:
    // fd is non-blocking and serves writes, purges and settings; waitFd, when
    // there is one, is a blocking descriptor of the same terminal for reads,
    // opened only where the terminal's read timer is known to end them.
    // A file that is no terminal (a pipe, a FIFO) has no line to set up.
    SerialPort(int fd, int waitFd, bool terminal) : fd_(fd), waitFd_(waitFd), terminal_(terminal) {
        openWakePipe();
        setTimeouts(readMs_, writeMs_);
    }
    ~SerialPort() override {
        if (fd_ >= 0)
            ::close(fd_);
        if (waitFd_ >= 0)
            ::close(waitFd_);
        for (int end : wake_)
            if (end >= 0)
                ::close(end);
    }

    FT_STATUS setTimeouts(uint32_t readMs, uint32_t writeMs) override {
        readMs_ = readMs;
        writeMs_ = writeMs;
        // A time-out the terminal's own read timer (VTIME, tenths of a second up
        // to 25.5 s) expresses exactly lets a reply byte be awaited with one
        // blocking read instead of poll() and read(): at 921600 baud the
        // exchanges are short enough for that system call to count.
        // The timer is set to a tenth of a second and the read repeated until
        // the time-out: a blocking read cannot be woken, so this bounds how
        // long a close from another thread waits for it.
        timerWait_ = false;
        if (waitFd_ >= 0 && readMs >= kTimerSliceMs) {
            termios tio{};
            if (tcgetattr(fd_, &tio) == 0) {
                tio.c_cc[VMIN] = 0;
                tio.c_cc[VTIME] = kTimerSliceMs / 100;
                timerWait_ = tcsetattr(fd_, TCSANOW, &tio) == 0;
            }
        }
        return FT_OK;
    }

    FT_STATUS setBaudRate(uint32_t baud) override {
        const speed_t speed = speedFor(baud);
        if (speed == 0)
            return FT_INVALID_BAUD_RATE;
        if (!terminal_)
            return FT_OK;
        termios tio{};
        if (tcgetattr(fd_, &tio) != 0)
            return FT_IO_ERROR;
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
        return tcsetattr(fd_, TCSANOW, &tio) == 0 ? FT_OK : FT_IO_ERROR;
    }

    FT_STATUS setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override {
        termios tio{};
        if (!terminal_)
            return wordLength >= 7 && wordLength <= 8 && (stopBits == 0 || stopBits == 2) && parity <= 2
                       ? FT_OK
                       : FT_INVALID_ARGS;
        if (tcgetattr(fd_, &tio) != 0)
            return FT_IO_ERROR;
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD);
        if (wordLength == 8)
            tio.c_cflag |= CS8;
        else if (wordLength == 7)
            tio.c_cflag |= CS7;
        else
            return FT_INVALID_ARGS;
        if (stopBits == 2)
            tio.c_cflag |= CSTOPB;
        else if (stopBits != 0)
            return FT_INVALID_ARGS;
        if (parity == 1)
            tio.c_cflag |= PARENB | PARODD;
        else if (parity == 2)
            tio.c_cflag |= PARENB;
        else if (parity != 0)
            return FT_INVALID_ARGS;
        return tcsetattr(fd_, TCSANOW, &tio) == 0 ? FT_OK : FT_IO_ERROR;
    }

    FT_STATUS purge(uint32_t mask) override {
        int queue = -1;
        if ((mask & (FT_PURGE_RX | FT_PURGE_TX)) == (FT_PURGE_RX | FT_PURGE_TX))
            queue = TCIOFLUSH;
        else if (mask & FT_PURGE_RX)
            queue = TCIFLUSH;
        else if (mask & FT_PURGE_TX)
            queue = TCOFLUSH;
        if (mask & FT_PURGE_RX)
            head_ = tail_ = 0; // bytes already taken from the port are pending too
        if (!terminal_) {
            // No queues to flush: what is waiting is read and dropped.
            for (int i = 0; (mask & FT_PURGE_RX) && i < 64 && ::read(fd_, buffer_, sizeof buffer_) > 0; ++i)
                ;
            return FT_OK;
        }
        if (queue >= 0 && tcflush(fd_, queue) != 0)
            return FT_IO_ERROR;
        return FT_OK;
    }

    FT_STATUS write(const uint8_t *data, uint32_t size, uint32_t *written) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(writeMs_);
        while (*written < size) {
            const ssize_t n = ::write(fd_, data + *written, size - *written);
            if (n > 0) {
                *written += static_cast<uint32_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                return FT_IO_ERROR;
            pollfd p{fd_, POLLOUT, 0};
            const int ready = ::poll(&p, 1, remainingMs(deadline));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                return FT_IO_ERROR;
            if (ready == 0)
                return FT_OK; // timed out: the count tells how far it got
        }
        return FT_OK;
    }

    FT_STATUS read(uint8_t *data, uint32_t size, uint32_t *got) override {
        if (cancelled_.load(std::memory_order_relaxed))
            return FT_IO_ERROR;
        if (size == 0)
            return FT_OK;
        if (head_ < tail_) {
            // The hot path: one byte per call out of what the last system call brought.
            const uint32_t n = std::min<uint32_t>(size, tail_ - head_);
            std::memcpy(data, buffer_ + head_, n);
            head_ += n;
            *got = n;
            if (n == size)
                return FT_OK;
        }
        if (size - *got == 1 && timerWait_) {
            const auto deadline = Clock::now() + std::chrono::milliseconds(readMs_);
            FT_STATUS status = FT_OK;
            while (status == FT_OK && head_ == tail_ && deadline - Clock::now() >= kTimerSlice) {
                status = fillWithTimer();
                if (cancelled_.load())
                    return FT_IO_ERROR;
            }
            // A timer that ended the read early does not end the wait, nor does
            // the last part of a slice: poll() on the monotonic clock waits out the rest.
            if (status == FT_OK && head_ == tail_ && Clock::now() < deadline)
                status = fill(deadline);
            if (status != FT_OK || head_ == tail_)
                return status;
            data[(*got)++] = buffer_[head_++];
            return FT_OK;
        }
        const auto deadline = Clock::now() + std::chrono::milliseconds(readMs_);
        while (*got < size) {
            const FT_STATUS status = fill(deadline);
            if (status != FT_OK)
                return status;
            if (head_ == tail_)
                return FT_OK; // timed out
            const uint32_t n = std::min<uint32_t>(size - *got, tail_ - head_);
            std::memcpy(data + *got, buffer_ + head_, n);
            head_ += n;
            *got += n;
        }
        return FT_OK;
    }

    // The reply readers' path: what the last system call brought, through the
    // first stop byte, in one call; only an empty buffer waits, as read() does
    // or, for a wait shorter than the read time-out, through poll().
    FT_STATUS readAvailable(uint8_t *data, uint32_t size, int stop, uint32_t waitMs, uint32_t *got) override {
        if (cancelled_.load(std::memory_order_relaxed))
            return FT_IO_ERROR;
        if (size == 0)
            return FT_OK;
        uint32_t first = 0;
        if (head_ == tail_) {
            if (waitMs < readMs_) {
                if (const FT_STATUS status = fill(Clock::now() + std::chrono::milliseconds(waitMs)))
                    return status;
            } else {
                const FT_STATUS status = read(data, 1, &first);
                if (status != FT_OK || first == 0 || size == 1 || (stop != kNoStop && data[0] == stop)) {
                    *got = first;
                    return status;
                }
            }
        }
        uint32_t n = std::min<uint32_t>(size - first, tail_ - head_);
        if (stop != kNoStop)
            if (const void *end = std::memchr(buffer_ + head_, stop, n))
                n = static_cast<uint32_t>(static_cast<const uint8_t *>(end) - (buffer_ + head_)) + 1;
        std::memcpy(data + first, buffer_ + head_, n);
        head_ += n;
        *got = first + n;
        return FT_OK;
    }

    // The handle is being closed: a read waiting in poll() wakes at once, one
    // in the terminal's timer within its slice, and every later read fails.
    void cancelReads() override {
        cancelled_.store(true);
        if (wake_[1] >= 0) {
            const uint8_t byte = 1;
            while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR)
                ;
        }
    }

    FT_STATUS getStatus(uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventStatus) override {
        int pending = 0, queued = 0;
        if (ioctl(fd_, FIONREAD, &pending) != 0)
            return FT_IO_ERROR;
        if (ioctl(fd_, TIOCOUTQ, &queued) != 0)
            queued = 0;
        *rxBytes = static_cast<uint32_t>(pending) + (tail_ - head_);
        *txBytes = static_cast<uint32_t>(queued);
        *eventStatus = 0; // no modem or line events are tracked
        return FT_OK;
    }

    FT_STATUS close() override {
        if (waitFd_ >= 0)
            ::close(waitFd_);
        waitFd_ = -1;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? FT_OK : FT_IO_ERROR;
    }

private:
    // Waits for bytes until the deadline and takes all that have arrived.
    // A raw terminal read returns 0 both when nothing is there and after a
    // hang-up, so only a read that finds nothing right after poll() said the
    // port was readable counts as the other end gone.
    FT_STATUS fill(Clock::time_point deadline) {
        head_ = tail_ = 0;
        for (;;) {
            // Waiting first: right after a request the reply is rarely there yet,
            // and a read that finds nothing would cost a system call for nothing.
            pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            const int ready = ::poll(p, wake_[0] >= 0 ? 2 : 1, remainingMs(deadline));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0 || (p[0].revents & (POLLNVAL | POLLERR)) || (p[1].revents & POLLIN))
                return FT_IO_ERROR;
            if (ready == 0)
                return FT_OK;
            if (!(p[0].revents & POLLIN))
                return FT_IO_ERROR; // hung up with nothing left to read
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n > 0) {
                tail_ = static_cast<uint32_t>(n);
                return FT_OK;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // Readable but nothing to read: the other end is gone.
            return FT_IO_ERROR;
        }
    }

    // One blocking read that the terminal ends after VTIME without a byte.
    FT_STATUS fillWithTimer() {
        head_ = tail_ = 0;
        for (;;) {
            const ssize_t n = ::read(waitFd_, buffer_, sizeof buffer_);
            if (n > 0) {
                tail_ = static_cast<uint32_t>(n);
                return FT_OK;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return FT_IO_ERROR;
            // Nothing: the timer ran out, or the other end hung up.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
                return FT_IO_ERROR;
            if (!(p.revents & POLLIN))
                return FT_OK;
        }
    }

    // A pipe whose read end waits beside the port in poll(), written by cancelReads().
    void openWakePipe() {
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
            wake_[0] = wake_[1] = -1; // then a close waits for the read time-out
    }

    static constexpr uint32_t kTimerSliceMs = 100;
    static constexpr auto kTimerSlice = std::chrono::milliseconds(kTimerSliceMs);

    int fd_;
    int waitFd_;
    bool terminal_;
    int wake_[2] = {-1, -1};
    std::atomic<bool> cancelled_{false};
    bool timerWait_ = false;
    uint32_t readMs_ = 10000;
    uint32_t writeMs_ = 10000;
    uint8_t buffer_[4096];
    uint32_t head_ = 0;
    uint32_t tail_ = 0;
};

// What a front end tells the user about a port that did not open.
protocol::TraceReason notOpenedReason(int error) {
    using protocol::TraceReason;
    switch (error) {
    case EACCES:
    case EPERM: return TraceReason::PortDenied;
    case EBUSY: return TraceReason::PortBusy;
    case ENOENT: return TraceReason::PortMissing;
    case EISDIR:
    case ENOTTY: return TraceReason::PortNotSerial;
    case ENXIO:
    case ENODEV: return TraceReason::PortNoDevice;
    default: return TraceReason::PortNotOpened;
    }
}

void traceNotOpened(const std::string &path, int error) {
    const protocol::TraceReason reason = notOpenedReason(error);
    traceReason(reason, protocol::traceText(reason), path.c_str(), std::strerror(error));
}

} // namespace

FT_STATUS openSerialPort(const std::string &path, std::unique_ptr<Device> &out) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        traceNotOpened(path, error);
        return error == ENOENT ? FT_DEVICE_NOT_FOUND : FT_DEVICE_NOT_OPENED;
    }
    // One owner per port: a second open, here or in another process, finds
    // the lock taken. (A file that cannot be locked at all is still opened.)
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        traceReason(protocol::TraceReason::PortBusy, "serial port %s not opened: %s (opened by another handle or process)\n",
                    path.c_str(), std::strerror(EWOULDBLOCK));
        ::close(fd);
        return FT_DEVICE_NOT_OPENED;
    }
    const bool terminal = isatty(fd);
    if (!terminal) {
        out = std::make_unique<SerialPort>(fd, -1, false);
        traceReason(protocol::TraceReason::PortOpened, protocol::traceText(protocol::TraceReason::PortOpened), path.c_str());
        return FT_OK;
    }
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        traceNotOpened(path, errno);
        ::close(fd);
        return FT_DEVICE_NOT_OPENED;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B921600);
    cfsetospeed(&tio, B921600);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        traceNotOpened(path, errno);
        ::close(fd);
        return FT_DEVICE_NOT_OPENED;
    }
    // The blocking descriptor is opened before TIOCEXCL shuts the terminal to
    // further opens; without it reads wait with poll() alone.
    const int waitFd = terminalTimerApplies(fd) ? ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC) : -1;
    ::ioctl(fd, TIOCEXCL);
    askForLowLatency(fd, path);
    out = std::make_unique<SerialPort>(fd, waitFd, true);
    // Names the port behind the handle, so that a later failure can say where it happened.
    traceReason(protocol::TraceReason::PortOpened, protocol::traceText(protocol::TraceReason::PortOpened), path.c_str());
    return FT_OK;
}

} // namespace zds4::driver
