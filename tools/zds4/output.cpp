#include "output.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "errors.h"

namespace zds4::cli {

FileBuffer::FileBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

FileBuffer::~FileBuffer() { drain(); }

bool FileBuffer::drain() {
    const char *at = pbase();
    while (at < pptr() && error_ == 0) {
        const ssize_t n = ::write(fd_, at, static_cast<size_t>(pptr() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error_ = n < 0 ? errno : EIO;
        else
            at += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

FileBuffer::int_type FileBuffer::overflow(int_type c) {
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FileBuffer::xsputn(const char *s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        if (pptr() == epptr() && !drain())
            return done;
        const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), n - done);
        std::memcpy(pptr(), s + done, static_cast<size_t>(room));
        pbump(static_cast<int>(room));
        done += room;
    }
    return done;
}

int FileBuffer::sync() { return drain() ? 0 : -1; }

namespace {

[[noreturn]] void cannotWrite(const std::string &what, int error, const std::string &hint) {
    std::string line = "zds4: cannot write " + what + ": " + std::strerror(error);
    if (!hint.empty())
        line += "; " + hint;
    throw Failure(kExitFile, line);
}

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
        cannotWrite(path, EISDIR, {});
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
        cannotWrite(path, errno, {});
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

void CsvTarget::flush() {
    if (toStandardOutput())
        return checkWritten(out_);
    if (!file_)
        return;
    file_->flush();
    if (buffer_->error() != 0)
        close();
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
        cannotWrite(path_, error, hint);
    }
}

void checkWritten(std::ostream &out, const std::string &what, const std::string &hint) {
    errno = 0;
    out.flush();
    const auto *file = dynamic_cast<const FileBuffer *>(out.rdbuf());
    if (file && file->error() != 0)
        cannotWrite(what, file->error(), hint);
    if (out.fail())
        cannotWrite(what, errno != 0 ? errno : EIO, hint);
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Bytes beyond ASCII too: a serial number is no UTF-8 text, and JSON must be.
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string printable(std::string_view s) {
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(u));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace zds4::cli
