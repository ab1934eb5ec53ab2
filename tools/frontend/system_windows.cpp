#include "system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "errors.h"
#include "wide_text.h"

namespace zds4::cli::sys {
namespace {

std::wstring temporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    return n > 0 && n <= MAX_PATH ? std::wstring(folder, n) : L".\\";
}

// Creates a file of a name no other process has: the process id and a count.
int createUnique(const std::wstring &prefix, int flags, std::wstring &name) {
    static std::atomic<unsigned> count{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryFolder() + prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(count.fetch_add(1)) + L".tmp";
        int fd = -1;
        if (_wsopen_s(&fd, name.c_str(), flags | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                      _S_IREAD | _S_IWRITE) == 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// One argument as the C runtime of the started program splits its command line.
std::wstring quoted(const std::wstring &argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring q = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        q += c;
    }
    q.append(backslashes * 2, L'\\');
    return q + L"\"";
}

} // namespace

std::filesystem::path pathOf(const std::string &utf8) { return std::filesystem::path(wideOf(utf8)); }

long long writeSome(int fd, const char *data, std::size_t size) {
    size = size > 1u << 30 ? 1u << 30 : size;
    // A console shows UTF-16 (WriteConsoleW) whatever its code page; files and pipes get the UTF-8 bytes.
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode))
        return _write(fd, data, static_cast<unsigned>(size));
    // Whole characters only, unless the text is nothing but the start of one.
    std::size_t whole = size;
    std::size_t back = 0;
    while (back < 3 && back < size && (static_cast<unsigned char>(data[size - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back < size) {
        const auto lead = static_cast<unsigned char>(data[size - 1 - back]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > back + 1 && size - 1 - back > 0)
            whole = size - 1 - back;
    }
    const std::wstring wide = wideOf(std::string(data, whole));
    DWORD written = 0;
    if (!WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
        errno = EIO;
        return -1;
    }
    return static_cast<long long>(whole);
}

// Through the wide call: a program started from here, and the library reading its
// narrow copy in the ANSI code page, see the characters the UTF-8 text meant.
void setVariable(const char *name, const char *value) {
    _wputenv_s(wideOf(name).c_str(), value ? wideOf(value).c_str() : L"");
}

std::string lastError() { return std::strerror(errno); }

int openTraceFile() {
    std::wstring name;
    // Deleted when closed, which the process's end does.
    int fd = createUnique(L"zds4-trace-", _O_RDWR | _O_APPEND | _O_TEMPORARY, name);
    if (fd >= 0 && fd <= 2) {
        const int moved = _dup(fd);
        _close(fd);
        fd = moved > 2 ? moved : -1;
    }
    return fd;
}

std::string tailOf(int fd, std::size_t most) {
    const long long size = fd < 0 ? -1 : _filelengthi64(fd);
    if (size < 0)
        return {};
    const long long from = size > static_cast<long long>(most) ? size - static_cast<long long>(most) : 0;
    if (_lseeki64(fd, from, SEEK_SET) < 0)
        return {};
    std::string text(static_cast<size_t>(size - from), '\0');
    const int n = _read(fd, text.data(), static_cast<unsigned>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

bool emptyFile(int fd) { return _chsize_s(fd, 0) == 0; }

std::string temporaryFile(const std::string &prefix) {
    std::wstring name;
    const int fd = createUnique(wideOf(prefix), _O_WRONLY, name);
    if (fd < 0)
        return {};
    _close(fd);
    return utf8Of(name);
}

int runProgram(const std::vector<std::string> &command) {
    std::wstring line;
    for (const std::string &a : command)
        line += (line.empty() ? L"" : L" ") + quoted(wideOf(a));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        throw Failure(kExitUsage, "zds4: cannot run " + command[0] + ": " + windowsReason(GetLastError()));
    CloseHandle(process.hThread);
    // Ctrl-C reaches the program as well; the program decides how it ends. (Set
    // only now: a child would inherit it.)
    SetConsoleCtrlHandler(nullptr, TRUE);
    WaitForSingleObject(process.hProcess, INFINITE);
    SetConsoleCtrlHandler(nullptr, FALSE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

bool sameFile(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(pathOf(a), pathOf(b), error);
}

int runRecording(const std::vector<std::string> &command, std::string &) {
    // The library on Windows says what went wrong with a recording in its trace only.
    return runProgram(command);
}

} // namespace zds4::cli::sys
