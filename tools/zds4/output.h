// Where a command writes: standard output and error (the caller's streams, so
// that tests can run the tool in process), the output form, and CSV targets.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "escaped_text.h"

namespace zds4::cli {

struct Output {
    std::ostream &out;
    std::ostream &err;
    bool json = false;
    bool errIsTerminal = false; // a progress bar is drawn only on a terminal
};

// A stream buffer over a file descriptor that keeps the first error of any
// write, so that a failure can say why (a full disk, a closed pipe).
class FileBuffer final : public std::streambuf {
public:
    explicit FileBuffer(int fd);
    ~FileBuffer() override;
    FileBuffer(const FileBuffer &) = delete;
    FileBuffer &operator=(const FileBuffer &) = delete;
    int error() const { return error_; } // errno of the first failed write, 0 when none failed

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;
    int sync() override;

private:
    bool drain();
    int fd_;
    int error_ = 0;
    char buffer_[1 << 16];
};

// A CSV destination: a file, or standard output for "-". A regular file is
// written to a temporary file beside it and moved over it on close (rename,
// MoveFileEx on Windows: csv_target_posix.cpp, csv_target_windows.cpp), so that
// a failed write never leaves a cut file in place of a good one. Throws a
// Failure (kExitFile) with the system's reason when the file cannot be created
// (at construction, so that a caller can check before costly work), and on
// close when writing failed.
class CsvTarget {
public:
    CsvTarget(Output &o, const std::string &path);
    ~CsvTarget();
    CsvTarget(const CsvTarget &) = delete;
    CsvTarget &operator=(const CsvTarget &) = delete;
    std::ostream &stream() { return file_ ? *file_ : out_; }
    bool toStandardOutput() const { return path_ == "-"; }
    const std::string &path() const { return path_; }
    // Writes what is buffered; throws as close() does when a write failed.
    void flush();
    // hint, when given, follows the reason of a failure (what the user can do about it).
    void close(const std::string &hint = {});

private:
    std::ostream &out_;
    std::string path_;
    std::string target_;    // the regular file replaced: path_, or the file a link at path_ leads to
    std::string temporary_; // empty when writing straight into path_ (a device, a FIFO)
    int fd_ = -1;
    std::unique_ptr<FileBuffer> buffer_;
    std::unique_ptr<std::ostream> file_;
};

// Throws a Failure (kExitFile): "zds4: cannot write WHAT: REASON; HINT".
[[noreturn]] void cannotWrite(const std::string &what, const std::string &reason, const std::string &hint);

// Flushes out and throws a Failure (kExitFile) naming what could not be written
// when anything written to it so far was lost.
void checkWritten(std::ostream &out, const std::string &what = "standard output", const std::string &hint = {});


} // namespace zds4::cli
