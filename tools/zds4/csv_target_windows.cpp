/*
 * Writes a CSV on Windows either straight into a device or pipe, or into a temporary file beside
 * the target that takes its place once close() succeeds. The constructor picks the route and
 * leaves temporary_ empty for the direct one; close() and the destructor go by that to know
 * whether a file must be moved or deleted. Callers have to call close() to keep a replaced file,
 * since destruction alone discards the temporary one.
 */
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "output.h"
#include "wide_text.h"

namespace zds4::cli {
namespace {

// A file beside target that no other writer has: the process id and a count.
HANDLE createBeside(const std::wstring &target, std::wstring &name) {
    static std::atomic<unsigned> count{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(count.fetch_add(1)) +
               L".tmp";
        // CREATE_NEW fails on a name already taken, such as a leftover of an earlier process with
        // the same id; only that error tries the next count.
        const HANDLE h =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

CsvTarget::CsvTarget(Output &o, const std::string &path) : out_(o.out), path_(path) {
    if (path == "-")
        return;
    const std::wstring wide = sys::wideOf(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        cannotWrite(path, std::strerror(EISDIR), {});
    // A file on a disk is replaced whole; anything else (NUL, CON, a pipe) is
    // written into as it is.
    HANDLE h = INVALID_HANDLE_VALUE;
    bool replace = attributes == INVALID_FILE_ATTRIBUTES;
    if (!replace) {
        // OPEN_EXISTING does not truncate, so this probe leaves a disk file's contents alone; for
        // a device or pipe the same handle is kept for writing.
        h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_DISK) {
            CloseHandle(h);
            h = INVALID_HANDLE_VALUE;
            replace = true;
        }
    }
    if (replace) {
        std::wstring temporary;
        h = createBeside(wide, temporary);
        if (h != INVALID_HANDLE_VALUE) {
            target_ = path;
            temporary_ = sys::utf8Of(temporary);
        }
    }
    if (h == INVALID_HANDLE_VALUE)
        cannotWrite(path, sys::windowsReason(GetLastError()), {});
    // On success the descriptor owns the handle and _close releases both; on failure the handle
    // must still be closed here.
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
    if (fd_ < 0) {
        CloseHandle(h);
        if (!temporary_.empty())
            DeleteFileW(sys::wideOf(temporary_).c_str());
        cannotWrite(path, std::strerror(errno), {});
    }
    buffer_ = std::make_unique<FileBuffer>(fd_);
    file_ = std::make_unique<std::ostream>(buffer_.get());
}

CsvTarget::~CsvTarget() {
    // Not closed: a failure on the way; the file in place stays as it was.
    if (fd_ >= 0) {
        file_.reset();
        buffer_.reset();
        _close(fd_);
        if (!temporary_.empty())
            DeleteFileW(sys::wideOf(temporary_).c_str());
    }
}

void CsvTarget::close(const std::string &hint) {
    if (toStandardOutput())
        return checkWritten(out_, "standard output", hint);
    if (!file_)
        return;
    file_->flush();
    std::string reason = buffer_->error() != 0 ? std::strerror(buffer_->error()) : "";
    // Flushed to disk before the move, so the target's name is not given to data still in the
    // system's cache.
    if (reason.empty() && !temporary_.empty() && _commit(fd_) != 0)
        reason = std::strerror(errno);
    file_.reset();
    buffer_.reset();
    if (_close(fd_) != 0 && reason.empty())
        reason = std::strerror(errno);
    // Keeps the destructor from closing the descriptor again, also when cannotWrite throws below.
    fd_ = -1;
    if (temporary_.empty()) {
        if (!reason.empty())
            cannotWrite(path_, reason, hint);
        return;
    }
    const std::wstring temporary = sys::wideOf(temporary_);
    if (reason.empty() && !MoveFileExW(temporary.c_str(), sys::wideOf(target_).c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        reason = sys::windowsReason(GetLastError());
    if (!reason.empty()) {
        DeleteFileW(temporary.c_str());
        cannotWrite(path_, reason, hint);
    }
}

} // namespace zds4::cli
