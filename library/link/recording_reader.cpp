/*
 * Loads a recording into memory under fixed limits and cuts it into numbered lines for a callback.
 * readLines opens the path, checks the open descriptor, reads the file whole, closes it and hands
 * the bytes to splitLines, which also serves bytes already in memory. The platform differences
 * stay in four helpers with the same signatures on both sides. Either entry point refuses by
 * returning false with the reason in why.
 */
#include "link/recording_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include "link/environment_path.h"
#endif

namespace zds4::driver::recording {
namespace {

// The shift drops any remainder, which the two limits do not have: 8 << 20 bytes reads "8 MiB".
std::string mib(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

#ifdef _WIN32
int openForReading(const char *path) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        errno = EINVAL;
        return -1;
    }
    return ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
}
bool regularFile(int fd, long long &size) {
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
        return false;
    size = st.st_size;
    return true;
}
long long readSome(int fd, char *to, std::size_t n) { return ::_read(fd, to, static_cast<unsigned>(n)); }
void closeFile(int fd) { ::_close(fd); }
#else
// O_NONBLOCK: a FIFO without a writer is refused below instead of hanging the device list.
int openForReading(const char *path) { return ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }
// Asks the descriptor, not the path, so the file checked is the very one that is read afterwards.
bool regularFile(int fd, long long &size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<long long>(st.st_size);
    return true;
}
long long readSome(int fd, char *to, std::size_t n) { return ::read(fd, to, n); }
void closeFile(int fd) { ::close(fd); }
#endif

} // namespace

bool splitLines(std::string_view bytes, const std::function<void(std::string_view, std::size_t)> &onLine,
                std::string &why) {
    if (bytes.size() > kMaxRecordingBytes) {
        why = "it is larger than " + mib(kMaxRecordingBytes);
        return false;
    }
    std::size_t number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::size_t length = end == std::string_view::npos ? bytes.size() : end;
        ++number;
        // Lines before the long one have already gone to onLine by now, so a caller must discard
        // what it collected when the result is false.
        if (length > kMaxRecordingLine) {
            why = "line " + std::to_string(number) + " is longer than " + mib(kMaxRecordingLine);
            return false;
        }
        onLine(bytes.substr(0, length), number);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return true;
}

bool readLines(const char *path, const std::function<void(std::string_view, std::size_t)> &onLine, std::string &why) {
    const int fd = openForReading(path);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    long long size = 0;
    if (!regularFile(fd, size)) {
        closeFile(fd);
        why = "it is not a regular file";
        return false;
    }
    if (size > static_cast<long long>(kMaxRecordingBytes)) {
        closeFile(fd);
        why = "it is larger than " + mib(kMaxRecordingBytes);
        return false;
    }
    // Read whole (it is bounded) and at most one byte more than its size said, should it grow meanwhile.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const long long n = readSome(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::strerror(errno);
            closeFile(fd);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    closeFile(fd);
    // With a size of 100 the buffer holds 101 bytes, so a 101st byte proves growth. A file that
    // shrank passes and is cut to what came.
    if (got > static_cast<std::size_t>(size)) {
        why = "it grew while it was read";
        return false;
    }
    bytes.resize(got);
    return splitLines(bytes, onLine, why);
}

} // namespace zds4::driver::recording
