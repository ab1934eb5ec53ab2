// A real mosquitto for the gateway's tests and benchmark: started on
// 127.0.0.1 and a free port with a configuration file of its own in a folder
// of its own, stopped (and restarted) on demand; every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

extern char **environ;

namespace zds4::test {

// A port nobody listens on right now (the kernel's choice for an ephemeral bind).
inline int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &length) != 0)
        throw std::runtime_error("no free port");
    close(s);
    return ntohs(a.sin_port);
}

inline bool accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = s >= 0 && connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    if (s >= 0)
        close(s);
    return ok;
}

struct BrokerOptions {
    bool persistence = false;          // sessions and queued messages survive a restart
    std::string user, password;        // when set, only this user may connect
    std::string listenerExtra;         // more lines for the listener (TLS)
    int port = 0;                      // 0: a free one
};

class Broker {
public:
    explicit Broker(BrokerOptions options = {}) : options_(std::move(options)), port_(options_.port ? options_.port : freePort()) {
        char tmpl[] = "/tmp/zds4-gateway-broker-XXXXXX";
        if (!mkdtemp(tmpl))
            throw std::runtime_error("no temporary folder");
        dir_ = tmpl;
        writeConfig();
        start();
    }
    ~Broker() {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    Broker(const Broker &) = delete;
    Broker &operator=(const Broker &) = delete;

    int port() const { return port_; }
    const std::string &dir() const { return dir_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    pid_t pid() const { return pid_; }

    void start() {
        const std::string program = "mosquitto", conf = dir_ + "/mosquitto.conf";
        const char *argv[] = {program.c_str(), "-c", conf.c_str(), nullptr};
        // Its words before the log file is open (a warning for root) go to the log folder too.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        const std::string early = dir_ + "/mosquitto.out";
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, early.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
        const int spawned = posix_spawnp(&pid_, program.c_str(), &quiet, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0)
            throw std::runtime_error("cannot start mosquitto (is the mosquitto package installed?)");
        const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!accepts(port_)) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("mosquitto ended at start; see " + dir_ + "/mosquitto.log");
            }
            if (std::chrono::steady_clock::now() > due)
                throw std::runtime_error("mosquitto does not listen on port " + std::to_string(port_));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // SIGTERM (the broker saves its sessions), then SIGKILL after five seconds.
    void stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGCONT);
        kill(pid_, SIGTERM);
        const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > due) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
    }

    void pause() { kill(pid_, SIGSTOP); }

private:
    void writeConfig() {
        std::ofstream c(dir_ + "/mosquitto.conf");
        c << "user root\n" // stays the user that started it (as root it would switch to \"mosquitto\")
          << "log_dest file " << dir_ << "/mosquitto.log\n"
          << "log_type error\nlog_type warning\nlog_type notice\n"
          << "sys_interval 1\n"
          << "max_queued_messages 100000\n"
          << "persistence " << (options_.persistence ? "true" : "false") << "\n"
          << "persistence_location " << dir_ << "/\n"
          << "listener " << port_ << " 127.0.0.1\n"
          << options_.listenerExtra;
        if (options_.user.empty()) {
            c << "allow_anonymous true\n";
            return;
        }
        c << "allow_anonymous false\npassword_file " << dir_ << "/passwords\n";
        c.close();
        const std::string command =
            "mosquitto_passwd -b -c " + dir_ + "/passwords " + options_.user + " " + options_.password;
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("mosquitto_passwd failed");
    }

    BrokerOptions options_;
    int port_;
    std::string dir_;
    pid_t pid_ = -1;
};

} // namespace zds4::test
