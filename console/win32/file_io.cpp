#include "file_io.h"

#include "console_core/file_policy.h"
#include "latin1.h"

#include <algorithm>

namespace {

// Closes a file handle on every path.
struct FileHandle {
    HANDLE h;
    explicit FileHandle(HANDLE handle) : h(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
    }
};

}  // namespace

std::wstring SystemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = n && text ? std::wstring(text, n) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ' ||
                               reason.back() == L'.')) {
        reason.pop_back();
    }
    return reason;
}

std::wstring FileNameOf(const std::wstring& path) {
    // A folder's path may end in a separator; its name is the component before it.
    const std::size_t end = path.find_last_not_of(L"\\/");
    const std::wstring trimmed = end == std::wstring::npos ? path : path.substr(0, end + 1);
    const std::size_t cut = trimmed.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? trimmed : trimmed.substr(cut + 1);
}

bool SaveFileAtomically(const std::wstring& path, const std::string& bytes, std::wstring& reason) {
    const std::wstring temporary = path + L".saving";
    bool written = false;
    {
        FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.h == INVALID_HANDLE_VALUE) {
            reason = SystemReason(GetLastError());
            return false;
        }
        std::size_t done = 0;
        written = true;
        while (done < bytes.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
            DWORD put = 0;
            if (!WriteFile(file.h, bytes.data() + done, chunk, &put, nullptr) || put != chunk) {
                reason = SystemReason(GetLastError());
                written = false;
                break;
            }
            done += put;
        }
        if (written && !FlushFileBuffers(file.h)) {
            reason = SystemReason(GetLastError());
            written = false;
        }
    }
    if (written && !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = SystemReason(GetLastError());
        written = false;
    }
    if (!written) {
        DeleteFileW(temporary.c_str());
    }
    return written;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& reason) {
    const auto refuse = [&reason, &bytes](FileRefusal refusal) {
        bytes.clear();
        reason = Widen(RefusalReason(refusal));
        return false;
    };
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));  // the flag lets a folder open, to be named as one
    if (file.h == INVALID_HANDLE_VALUE) {
        reason = SystemReason(GetLastError());
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = GetFileType(file.h) == FILE_TYPE_DISK;
    if (disk && !GetFileInformationByHandle(file.h, &info)) {
        reason = SystemReason(GetLastError());
        return false;
    }
    const PathKind kind = !disk ? PathKind::Other
                          : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Regular;
    const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (const FileRefusal refusal = CheckBeforeRead(kind, size); refusal != FileRefusal::None) {
        return refuse(refusal);
    }
    // One byte more than the bound at most: a file that grew since is refused too.
    bytes.assign(static_cast<std::size_t>(std::min<unsigned long long>(size + 1, ReadLimit())), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
            reason = SystemReason(GetLastError());
            bytes.clear();
            return false;
        }
        if (got == 0) {
            break;  // the file shrank while we read it
        }
        done += got;
    }
    bytes.resize(done);
    if (const FileRefusal refusal = CheckContents(bytes); refusal != FileRefusal::None) {
        return refuse(refusal);
    }
    return true;
}
