// zds4-sim: serves one simulated controller on a pseudo-terminal so that the
// library's serial transport can be tried end to end:
//
//   zds4-sim [--link PATH] [--pace] [--seed N] [--help] [--version]
//
// prints the slave path on its first line of output, and runs until SIGINT,
// SIGTERM or SIGHUP. Point the library at it with ZDS4_PORTS=<printed path>
// (or the link). --pace sends the replies no faster than the wire speed of
// 921600 baud, 8N1 (ten bits a byte).
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zds4_sim/controller.h"

namespace {

volatile sig_atomic_t stopRequested = 0;
void onStopSignal(int) { stopRequested = 1; }

using Clock = std::chrono::steady_clock;
constexpr double kWireMicrosPerByte = 10.0 * 1e6 / 921600.0;

struct Options {
    std::string link;
    bool pace = false;
    bool help = false;
    bool version = false;
    uint32_t seed = 1;
};

// Named as installed, wherever it was started from: the manual page is made from this text.
void printUsage(std::FILE *to) { std::fprintf(to, "Usage: zds4-sim [--link PATH] [--pace] [--seed N]\n"); }

int usage() {
    printUsage(stderr);
    return 2;
}

void printHelp() {
    printUsage(stdout);
    std::printf("\n"
                "Serves one simulated controller on a pseudo-terminal and prints its path on the\n"
                "first line; point the library at it with ZDS4_PORTS=<path>. Runs until SIGINT,\n"
                "SIGTERM or SIGHUP.\n"
                "\n"
                "Options:\n"
                "  --link PATH  also make PATH a symbolic link to the pseudo-terminal (not the\n"
                "               link of a simulator that is running)\n"
                "  --pace       send replies no faster than 921600 baud, 8N1\n"
                "  --seed N     seed of the simulated measurement noise (default 1)\n"
                "  --help       show this text\n"
                "  --version    show the version\n");
}

bool parse(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--link" && i + 1 < argc) {
            o.link = argv[++i];
        } else if (arg == "--pace") {
            o.pace = true;
        } else if (arg == "--seed" && i + 1 < argc) {
            char *end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0' || v > 0xFFFFFFFFul)
                return false;
            o.seed = static_cast<uint32_t>(v);
        } else {
            return false;
        }
    }
    return true;
}

// The process id of another zds4-sim that serves the pseudo-terminal at target (it holds it
// open, as this one holds its own), or 0 when none does.
long simulatorServing(const std::string &target) {
    DIR *proc = opendir("/proc");
    if (!proc)
        return 0;
    long found = 0;
    const long self = static_cast<long>(getpid());
    while (const dirent *e = readdir(proc)) {
        char *end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == self)
            continue;
        const std::string base = std::string("/proc/") + e->d_name;
        std::FILE *comm = std::fopen((base + "/comm").c_str(), "r");
        char name[64] = {};
        const bool simulator = comm && std::fgets(name, sizeof name, comm) && std::strcmp(name, "zds4-sim\n") == 0;
        if (comm)
            std::fclose(comm);
        if (!simulator)
            continue;
        if (DIR *fds = opendir((base + "/fd").c_str())) {
            while (const dirent *fd = readdir(fds)) {
                char held[PATH_MAX];
                const ssize_t n = readlink((base + "/fd/" + fd->d_name).c_str(), held, sizeof held - 1);
                if (n > 0 && std::string(held, static_cast<size_t>(n)) == target)
                    found = pid;
            }
            closedir(fds);
        }
        if (found)
            break;
    }
    closedir(proc);
    return found;
}

// Replaces a symbolic link (never another kind of file) at path with one to target, unless
// the link leads to the pseudo-terminal of a simulator that is still running: taking it over
// would strand that simulator's clients, and its exit would remove this one's link.
bool placeLink(const std::string &path, const char *target) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "zds4-sim: %s exists and is not a symbolic link\n", path.c_str());
            return false;
        }
        char old[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), old, sizeof old - 1);
        if (n > 0) {
            const std::string oldTarget(old, static_cast<size_t>(n));
            if (const long pid = simulatorServing(oldTarget)) {
                std::fprintf(stderr,
                             "zds4-sim: %s is the link of the simulator running as process %ld on %s; stop it "
                             "(kill %ld) or choose another --link\n",
                             path.c_str(), pid, oldTarget.c_str(), pid);
                return false;
            }
        }
        unlink(path.c_str()); // left behind by a simulator that has ended
    }
    if (symlink(target, path.c_str()) != 0) {
        std::fprintf(stderr, "zds4-sim: cannot link %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Removes the link at path if it still leads to target, and never another's.
void removeLink(const std::string &path, const std::string &target) {
    char now[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), now, sizeof now - 1);
    if (n > 0 && std::string(now, static_cast<size_t>(n)) == target)
        unlink(path.c_str());
}

int serve(int master, const Options &o) {
    zds4::sim::Controller controller(o.seed);
    std::string out;   // reply bytes not yet written
    size_t sent = 0;
    Clock::time_point paceStart{};
    size_t pacedSent = 0;     // bytes sent since paceStart
    double microsPerByte = 0; // 0: as fast as the terminal takes them
    uint8_t buffer[65536];
    while (!stopRequested) {
        // How many reply bytes may go now, and when the next one is due.
        size_t allowed = out.size() - sent;
        timespec timeout{0, 200000000};
        if (allowed && microsPerByte > 0) {
            const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - paceStart).count();
            const size_t due = static_cast<size_t>(elapsed / microsPerByte) - pacedSent;
            allowed = std::min(allowed, elapsed / microsPerByte >= static_cast<double>(pacedSent) ? due : 0);
            if (allowed == 0) {
                const double wait = static_cast<double>(pacedSent + 1) * microsPerByte - elapsed;
                timeout = {0, static_cast<long>(std::max(wait, 1.0) * 1000)};
            }
        }
        pollfd p{master, static_cast<short>(POLLIN | (allowed ? POLLOUT : 0)), 0};
        const int ready = ppoll(&p, 1, &timeout, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            std::perror("zds4-sim: poll");
            return 1;
        }
        if (p.revents & POLLIN) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                // Only the bytes still to go count against the model's backlog limit.
                out.erase(0, sent);
                sent = 0;
                const bool idle = out.empty();
                const uint32_t faultPace = controller.receive(buffer, static_cast<size_t>(n), out);
                if (idle) {
                    paceStart = Clock::now();
                    pacedSent = 0;
                    microsPerByte = std::max(o.pace ? kWireMicrosPerByte : 0.0, static_cast<double>(faultPace));
                }
                if (microsPerByte == 0 && sent < out.size()) {
                    // Unpaced: answer at once rather than after another poll.
                    const ssize_t w = write(master, out.data() + sent, out.size() - sent);
                    if (w > 0)
                        sent += static_cast<size_t>(w);
                    continue;
                }
            } else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
                std::perror("zds4-sim: read");
                return 1;
            }
        }
        if ((p.revents & POLLOUT) && allowed) {
            const ssize_t n = write(master, out.data() + sent, allowed);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                pacedSent += static_cast<size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
                std::perror("zds4-sim: write");
                return 1;
            }
        }
        if (sent == out.size() && !out.empty()) {
            out.clear();
            sent = 0;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    if (!parse(argc, argv, options))
        return usage();
    if (options.help || options.version) {
        if (options.help)
            printHelp();
        else
            std::printf("zds4-sim %s\n", ZDS4_SIM_VERSION);
        // A text lost (a full disk) is a failure, not a silent success.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "zds4-sim: cannot write to standard output: %s\n", std::strerror(errno));
            return 1;
        }
        return 0;
    }

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("zds4-sim: pseudo-terminal");
        return 1;
    }
    const char *slavePath = ptsname(master);
    if (!slavePath) {
        std::perror("zds4-sim: ptsname");
        return 1;
    }
    const std::string slave = slavePath;
    // Holding the slave open keeps the master readable between clients, and
    // raw mode keeps the line discipline away from the frames.
    const int keeper = open(slave.c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    if (keeper < 0 || tcgetattr(keeper, &tio) != 0) {
        std::perror("zds4-sim: slave");
        return 1;
    }
    cfmakeraw(&tio);
    tcsetattr(keeper, TCSANOW, &tio);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr); // its terminal closed
    signal(SIGPIPE, SIG_IGN);

    if (!options.link.empty() && !placeLink(options.link, slave.c_str()))
        return 1;
    std::printf("%s\n", slave.c_str());
    std::fflush(stdout);

    const int rc = serve(master, options);
    if (!options.link.empty())
        removeLink(options.link, slave);
    close(keeper);
    close(master);
    return rc;
}
