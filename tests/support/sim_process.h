// Starts zds4-sim as a child process and learns its pseudo-terminal's path.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char **environ;

namespace zds4::test {

// Owns the child from construction to stop(). The constructor blocks until the child has printed
// its first line, which becomes path(); any failure on the way leaves running() false.
class SimProcess {
public:
    explicit SimProcess(const std::string &program, std::vector<std::string> args = {}) {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        // These pointers lead into the strings of all, so argv is built only after all is
        // complete, and all must outlive the spawn.
        for (std::string &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, a child that exits without a line gives end of file;
        // otherwise the loop below would wait for ever.
        close(out[1]);
        char c;
        while (pid_ > 0 && read(out[0], &c, 1) == 1 && c != '\n')
            path_ += c;
        close(out[0]);
    }
    ~SimProcess() { stop(SIGTERM); }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    const std::string &path() const { return path_; }
    pid_t pid() const { return pid_; }
    // Tells whether the start succeeded; it does not notice a child that ended by itself later.
    bool running() const { return pid_ > 0 && !path_.empty(); }

    // Sends the signal and waits for the process; returns its exit status.
    int stop(int signal) {
        // Makes a second stop harmless: after an explicit one, the destructor signals nobody.
        if (pid_ <= 0)
            return -1;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // The raw waitpid value, to be unpacked with WIFEXITED and WEXITSTATUS: on Linux, exit
        // code 3 arrives here as 768.
        return status;
    }

private:
    pid_t pid_ = -1;
    std::string path_;
};

} // namespace zds4::test
