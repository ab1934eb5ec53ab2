#include "link/recording_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "link/environment_path.h"
#include "link/trace.h"

namespace zds4::driver {

#ifdef _WIN32

int openRecordingFile(const char *path, std::string &why) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        why = "its name is no UTF-8";
        return -1;
    }
    const int fd = ::_wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        ::_close(fd);
        why = "it is not a regular file";
        return -1;
    }
    return fd;
}

void recordingFailed(const std::string &line) { trace("%s\n", line.c_str()); }

#else

int openRecordingFile(const char *path, std::string &why) {
    // O_NONBLOCK: a FIFO without a reader fails at once instead of hanging the open of a controller.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (error == ELOOP && ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode))
            why = "it is a symbolic link, which a recording does not follow";
        else if (error == ENXIO || error == EWOULDBLOCK)
            why = "it is not a regular file";
        else
            why = std::strerror(error);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return -1;
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        why = "it belongs to another user";
        return -1;
    }
    // Writes to a regular file do not block; the flag only guarded the open.
    ::fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

namespace {

// The descriptor of ZDS4_RECORD_ERRORS=fd:N when it is a pipe, else -1.
int errorsDescriptor() {
    const char *where = std::getenv("ZDS4_RECORD_ERRORS");
    if (!where || std::strncmp(where, "fd:", 3) != 0 || where[3] < '0' || where[3] > '9')
        return -1;
    char *end = nullptr;
    const long fd = std::strtol(where + 3, &end, 10);
    struct stat st {};
    if (*end != '\0' || fd <= 2 || fd >= 65536 || ::fstat(static_cast<int>(fd), &st) != 0 || !S_ISFIFO(st.st_mode))
        return -1;
    return static_cast<int>(fd);
}

} // namespace

void recordingFailed(const std::string &line) {
    trace("%s\n", line.c_str());
    if (const int fd = errorsDescriptor(); fd >= 0) {
        const std::string text = line + "\n";
        // One short line into a pipe: whole, or lost rather than waited on.
        [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
    }
}

#endif

} // namespace zds4::driver
