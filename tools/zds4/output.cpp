/*
 * Buffers output bound for a file descriptor and turns a failed write into a Failure that says
 * why. Text collects in the buffer until it is full or flushed; drain() then writes it out and
 * keeps the errno of the first failure. checkWritten() flushes and reads that errno back, since a
 * stream's own state tells no more than that something failed.
 */
#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "errors.h"
#include "system.h"

namespace zds4::cli {

FileBuffer::FileBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

FileBuffer::~FileBuffer() { drain(); }

// The buffer is emptied even after a failure, and once an error is held nothing more is written:
// later text is dropped, not retried.
bool FileBuffer::drain() {
    const char *at = pbase();
    while (at < pptr() && error_ == 0) {
        const long long n = sys::writeSome(fd_, at, static_cast<size_t>(pptr() - at));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of no bytes sets no errno and would loop for good, so it counts as EIO.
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

void cannotWrite(const std::string &what, const std::string &reason, const std::string &hint) {
    std::string line = "zds4: cannot write " + what + ": " + reason;
    if (!hint.empty())
        line += "; " + hint;
    throw Failure(kExitFile, line);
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

void checkWritten(std::ostream &out, const std::string &what, const std::string &hint) {
    // For a stream without a FileBuffer errno is the one clue; cleared first, it cannot report an
    // older, unrelated error.
    errno = 0;
    out.flush();
    const auto *file = dynamic_cast<const FileBuffer *>(out.rdbuf());
    if (file && file->error() != 0)
        cannotWrite(what, std::strerror(file->error()), hint);
    if (out.fail())
        cannotWrite(what, std::strerror(errno != 0 ? errno : EIO), hint);
}

} // namespace zds4::cli
