// Running zds4: in process (its commands against this process's simulated
// controllers) or as the program itself, and reading what it writes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"

// Gives the command tests two ways to run the tool and the means to judge its output. Both ways
// return a ToolRun, one by calling cli::run with string streams, the other by spawning the program
// and draining its pipes. The text then goes to csvPoints or jsonParses, and files the tool wrote
// come back through readFile from paths made by tempPath. The spawned child inherits the
// environment through environ, so variables set by a test reach it too.
extern char **environ;

namespace zds4::test {

struct ToolRun {
    // Stays -1 when no pipe or process could be made, a value no normal exit gives.
    int status = -1;
    std::string out;
    std::string err;
};

// zds4 ARGS... in this process.
inline ToolRun runInProcess(std::vector<std::string> args) {
    args.insert(args.begin(), "zds4");
    std::vector<const char *> argv;
    // The pointers refer into args, so args must not change after this loop.
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    ToolRun r;
    r.status = cli::run(static_cast<int>(argv.size()), argv.data(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The zds4 program with ARGS and this process's environment, sent SIGINT (Ctrl-C) after
// interruptAfterMs when that is not negative; killed after 60 s.
inline ToolRun runProgram(std::vector<std::string> args, const std::string &input = {}, int interruptAfterMs = -1) {
    ToolRun r;
    int out[2], err[2], in[2];
    if (pipe(out) != 0 || pipe(err) != 0 || pipe(in) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The child must not hold the parent's ends: with in[1] open it would never see the end of its
    // own input.
    for (int fd : {in[1], out[0], err[0]})
        posix_spawn_file_actions_addclose(&actions, fd);
    args.insert(args.begin(), ZDS4_TOOL_PROGRAM);
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, ZDS4_TOOL_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the write ends closed here, a read returns 0 once the child's side is closed, which is
    // what ends the loop below.
    close(out[1]);
    close(err[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0)
        perror("write");
    close(in[1]);
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(60);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string *into[2] = {&r.out, &r.err};
    int open = 2;
    while (pid > 0 && open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (interruptAfterMs >= 0 && std::chrono::steady_clock::now() >= started + std::chrono::milliseconds(interruptAfterMs)) {
            kill(pid, SIGINT);
            interruptAfterMs = -1;
        }
        // The 50 ms limit brings the loop back to the interrupt and deadline checks even while the
        // program is silent.
        if (poll(fds, 2, 50) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips a negative descriptor, so a finished stream no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto &f : fds)
        if (f.fd >= 0)
            close(f.fd);
    if (pid > 0) {
        // A stream still open here means the deadline passed. SIGKILL then gives status 128 + 9 =
        // 137, and a death by SIGINT gives 130.
        if (open > 0)
            kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return r;
}

// The value column of a point,value CSV, in millionths, after checking its header and point numbers.
inline std::vector<int64_t> csvPoints(const std::string &csv, uint32_t firstPoint = 1) {
    std::istringstream in(csv);
    std::string line;
    std::vector<int64_t> values;
    if (!std::getline(in, line) || line != "point,value")
        return {};
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        // Points must run without a gap: with firstPoint 11 the rows must read 11, 12, 13. A
        // violation returns an empty vector, which fails a comparison with stored points.
        if (comma == std::string::npos || std::stoul(line.substr(0, comma)) != firstPoint + values.size())
            return {};
        const std::string v = line.substr(comma + 1);
        const size_t point = v.find('.');
        // The dot and exactly six digits make 7 characters, so the fraction is already in
        // millionths.
        if (point == std::string::npos || v.size() - point != 7)
            return {};
        const int64_t whole = std::stoll(v.substr(0, point));
        const int64_t fraction = std::stoll(v.substr(point + 1));
        // The sign comes from the text because "-0" parses to 0: "-0.000250" gives 0 - 250 = -250.
        const bool negative = v[0] == '-';
        values.push_back(whole * 1000000 + (negative ? -fraction : fraction));
    }
    return values;
}

inline std::string readFile(const std::string &path) {
    std::ifstream f(path);
    std::stringstream s;
    // A file that cannot be opened yields an empty string.
    s << f.rdbuf();
    return s.str();
}

// True when Python's own JSON parser accepts text.
inline bool jsonParses(const std::string &text) {
    FILE *p = popen("python3 -c 'import json,sys; json.load(sys.stdin)' 2>/dev/null", "w");
    if (!p)
        return false;
    fwrite(text.data(), 1, text.size(), p);
    // Also false when python3 cannot be started, as the shell then exits with a nonzero status.
    return pclose(p) == 0;
}

inline std::string tempPath(const std::string &name) {
    // The process id keeps test processes running at the same time out of each other's files.
    return (std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")) + "/zds4-cli-" +
           std::to_string(getpid()) + "-" + name;
}

} // namespace zds4::test
