#include "record_commands.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "errors.h"

extern char **environ;

namespace zds4::cli {
namespace {

// Runs the program with the environment as it is now; its exit status, or
// 128 + the signal that ended it, as a shell reports it.
int run(const std::vector<std::string> &command) {
    std::vector<char *> argv;
    for (const std::string &a : command)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ))
        throw Failure(kExitUsage, "zds4: cannot run " + command[0] + ": " + std::strerror(error));
    // Ctrl-C reaches the program as well; the program decides how it ends.
    struct sigaction ignore {}, oldInt {}, oldTerm {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGTERM, &ignore, &oldTerm);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void addCommand(CLI::App *cmd, RecordOptions &r) {
    cmd->add_option("FILE", r.file, "The recording")->required();
    cmd->add_option("COMMAND", r.command, "The program and its arguments, after --")->required();
}

} // namespace

RecordCommands addRecordCommands(CLI::App &app, RecordOptions &r) {
    RecordCommands c;
    c.record = app.add_subcommand(
        "record", "Run a program with every exchange of the link appended to FILE (ZDS4_RECORD):\n"
                  "zds4 record FILE -- zds4 buffer run --csv points.csv");
    addCommand(c.record, r);
    c.replay = app.add_subcommand(
        "replay", "Run a program against the controllers of a recording (ZDS4_REPLAY) instead of the real\n"
                  "ones: zds4 replay FILE -- zds4 buffer run --csv points.csv");
    c.replay->add_flag("--check", r.check,
                       "Say whether every request of the program matched the recording, and fail if not");
    c.replay->add_flag("--fast", r.fast, "Every reply at once, not at its recorded pace");
    addCommand(c.replay, r);
    return c;
}

// What the library of the program said about the recording on the pipe; empty when nothing failed.
std::string takeRecordingFailures(int fd) {
    fcntl(fd, F_SETFL, O_NONBLOCK); // a program that left a child behind may hold the other end
    std::string said;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<size_t>(n));
    return said;
}

int recordCommand(Output &o, const RecordOptions &r) {
    // The library of the program opens the file (created 0600, never through a link, only a
    // regular file); what cannot be is refused here before the program runs.
    struct stat st {};
    if (lstat(r.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw Failure(kExitFile, "zds4: cannot record into " + r.file + ": " +
                                     (S_ISLNK(st.st_mode) ? "it is a symbolic link, which a recording does not follow"
                                                          : "it is not a regular file"));
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw Failure(kExitFile, std::string("zds4: cannot make a pipe for the recording: ") + std::strerror(errno));
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    setenv("ZDS4_RECORD", r.file.c_str(), 1);
    setenv("ZDS4_RECORD_ERRORS", ("fd:" + std::to_string(pipeFds[1])).c_str(), 1);
    int status = 0;
    try {
        status = run(r.command);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    close(pipeFds[1]);
    const std::string failures = takeRecordingFailures(pipeFds[0]);
    close(pipeFds[0]);
    unsetenv("ZDS4_RECORD_ERRORS");
    if (failures.empty())
        return status;
    // A recording with lines missing is no recording to reproduce a fault from.
    o.err << failures;
    throw Failure(kExitFile, "zds4: the recording " + r.file + " failed (see above)");
}

int replayCommand(Output &o, const RecordOptions &r) {
    // A FIFO would block this check, and the library replays regular files only.
    struct stat st {};
    if (stat(r.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw Failure(kExitFile, "zds4: cannot replay " + r.file + ": it is not a regular file");
    if (!std::ifstream(r.file))
        throw Failure(kExitFile, "zds4: cannot read the recording " + r.file + ": " + std::strerror(errno));
    setenv("ZDS4_REPLAY", r.file.c_str(), 1);
    if (r.fast)
        setenv("ZDS4_REPLAY_TIMING", "fast", 1);
    // Only the recording's controllers answer.
    unsetenv("ZDS4_PORTS");
    unsetenv("ZDS4_SIMULATOR");
    unsetenv("ZDS4_RECORD");
    std::string report;
    if (r.check) {
        char name[] = "/tmp/zds4-replay-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            throw Failure(kExitFile, std::string("zds4: cannot make a report file: ") + std::strerror(errno));
        ::close(fd);
        report = name;
        setenv("ZDS4_REPLAY_REPORT", report.c_str(), 1);
    }
    const int status = run(r.command);
    if (!r.check)
        return status;
    std::ifstream in(report);
    bool matched = true, any = false;
    for (std::string line; std::getline(in, line);) {
        any = true;
        o.err << "zds4: " << line << "\n";
        const bool all = line.find("; every request matched") != std::string::npos;
        // "replayed N of M": every recorded exchange must have been asked for.
        const std::size_t of = line.find(" of ");
        const std::size_t replayed = line.find(": replayed ");
        const bool complete = of != std::string::npos && replayed != std::string::npos &&
                              line.substr(replayed + 11, of - replayed - 11) ==
                                  line.substr(of + 4, line.find(' ', of + 4) - of - 4);
        matched = matched && all && complete;
    }
    std::remove(report.c_str());
    if (!any) {
        o.err << "zds4: the program opened no controller of " << r.file << "\n";
        matched = false;
    }
    if (status != 0)
        return status;
    return matched ? kExitOk : kExitCallFailed;
}

} // namespace zds4::cli
