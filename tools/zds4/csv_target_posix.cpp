#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output.h"

namespace zds4::cli {
namespace {

// The mode a new file gets from open(): 0666 less the umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

CsvTarget::CsvTarget(Output &o, const std::string &path) : out_(o.out), path_(path) {
    if (path == "-")
        return;
    struct stat st{};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        cannotWrite(path, std::strerror(EISDIR), {});
    // The regular file to replace: the path itself, or the file a symbolic link at it leads to,
    // so that a link stays a link. Anything else (a device, a FIFO, a descriptor under /dev or
    // /proc, a link to nowhere) is written into as it is.
    std::string file;
    struct stat link{};
    const bool symbolic = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    // /dev/stdout, /dev/fd/N, /proc/...: descriptors the caller opened, perhaps to append.
    const bool descriptor = path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
    if (descriptor) {
    } else if (!exists && !symbolic) {
        file = path;
    } else if (exists && S_ISREG(st.st_mode)) {
        char resolved[PATH_MAX];
        if (!symbolic)
            file = path;
        else if (::realpath(path.c_str(), resolved))
            file = resolved;
    }
    if (file.empty()) {
        // Appending: /dev/stdout reopens the caller's file, which `>>` asked to be added to.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    } else {
        target_ = file;
        temporary_ = file + ".XXXXXX";
        fd_ = ::mkstemp(temporary_.data());
        if (fd_ >= 0)
            ::fchmod(fd_, exists ? (st.st_mode & 07777) : newFileMode());
        else
            temporary_.clear();
    }
    if (fd_ < 0)
        cannotWrite(path, std::strerror(errno), {});
    buffer_ = std::make_unique<FileBuffer>(fd_);
    file_ = std::make_unique<std::ostream>(buffer_.get());
}

CsvTarget::~CsvTarget() {
    // Not closed: a failure on the way; the file in place stays as it was.
    if (fd_ >= 0) {
        file_.reset();
        buffer_.reset();
        ::close(fd_);
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
    }
}

void CsvTarget::close(const std::string &hint) {
    if (toStandardOutput())
        return checkWritten(out_, "standard output", hint);
    if (!file_)
        return;
    file_->flush();
    int error = buffer_->error();
    if (error == 0 && !temporary_.empty() && ::fsync(fd_) != 0)
        error = errno;
    file_.reset();
    buffer_.reset();
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
        cannotWrite(path_, std::strerror(error), hint);
    }
}

} // namespace zds4::cli
