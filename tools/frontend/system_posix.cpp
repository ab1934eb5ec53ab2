/*
 * Implements the system calls on POSIX: the trace file, child programs and small file and
 * environment helpers. The trace descriptor is opened once, then read by tailOf and cut by
 * emptyFile while the library appends to it. runRecording wraps runProgram with a pipe, whose
 * write end the child inherits and learns of through an environment variable.
 */
#include "system.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "errors.h"

extern char **environ;

namespace zds4::cli::sys {
namespace {

std::string temporaryFolder() {
    const char *dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

} // namespace

std::filesystem::path pathOf(const std::string &utf8) { return utf8; }

long long writeSome(int fd, const char *data, std::size_t size) { return ::write(fd, data, size); }

void setVariable(const char *name, const char *value) {
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

std::string lastError() { return std::strerror(errno); }

int openTraceFile() {
    const std::string folder = temporaryFolder();
    // O_TMPFILE makes a file that never has a name; where that fails, mkstemp fills in the X's of
    // path and the name is unlinked at once, the open descriptor keeping the file alive.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string path = folder + "/zds4-trace-XXXXXX";
        fd = ::mkstemp(path.data());
        if (fd < 0)
            return -1;
        ::unlink(path.c_str());
        ::fcntl(fd, F_SETFL, O_APPEND);
    }
    if (fd <= 2) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        fd = moved;
    }
    return fd;
}

std::string tailOf(int fd, std::size_t most) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    // Starts at 0 for a short file; with 300000 bytes and most = 262144 it starts at 37856,
    // possibly in the middle of a line.
    const off_t from = std::max<off_t>(0, st.st_size - static_cast<off_t>(most));
    std::string text(static_cast<size_t>(st.st_size - from), '\0');
    // pread leaves the descriptor's offset alone, and a short read or an error only shortens the
    // text.
    const ssize_t n = ::pread(fd, text.data(), text.size(), from);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// Because the file is open for appending, the next write lands at offset 0 and leaves no hole.
bool emptyFile(int fd) { return ::ftruncate(fd, 0) == 0; }

std::string temporaryFile(const std::string &prefix) {
    std::string name = temporaryFolder() + "/" + prefix + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return name;
}

bool sameFile(const std::string &a, const std::string &b) {
    // std::filesystem::equivalent refuses devices here, and a port is one.
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

int runProgram(const std::vector<std::string> &command) {
    // The pointers borrow from command, which must hold at least the program's name.
    std::vector<char *> argv;
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ))
        throw Failure(kExitUsage, "zds4: cannot run " + command[0] + ": " + std::strerror(error));
    // Ctrl-C reaches the program as well; the program decides how it ends.
    struct sigaction ignore {}, oldInt {}, oldTerm {};
    // Ignored only after the spawn, since a child inherits ignored signals.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGTERM, &ignore, &oldTerm);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    // A program ended by SIGINT (2) gives 130, the value of kExitInterrupted.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int runRecording(const std::vector<std::string> &command, std::string &failures) {
    // The program's library writes a line into this pipe for a recording it could not make or write.
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw Failure(kExitFile, std::string("zds4: cannot make a pipe for the recording: ") + std::strerror(errno));
    // Only the read end closes on exec; the write end must stay open in the child.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    setenv("ZDS4_RECORD_ERRORS", ("fd:" + std::to_string(pipeFds[1])).c_str(), 1);
    int status = 0;
    try {
        status = runProgram(command);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        unsetenv("ZDS4_RECORD_ERRORS");
        throw;
    }
    // With this copy closed, read can report the end of the pipe once no child holds the other.
    close(pipeFds[1]);
    unsetenv("ZDS4_RECORD_ERRORS");
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK); // a program that left a child behind may hold the other end
    char chunk[4096];
    for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        failures.append(chunk, static_cast<size_t>(n));
    close(pipeFds[0]);
    return status;
}

} // namespace zds4::cli::sys
