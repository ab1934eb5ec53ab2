// zds4-gateway: the controllers of this PC on an MQTT broker (see --help).
#include <csignal>
#include <ctime>
#include <iostream>
#include <thread>

#include "gateway.h"

namespace {

// The handler does no more than set this flag, as little else is allowed inside a signal handler;
// main() polls it and does the stopping on its own thread.
volatile std::sig_atomic_t signalled = 0;
void onSignal(int) { signalled = 1; }

void logLine(const std::string &line) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form, since log lines come from several threads.
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::cerr << stamp << " zds4-gateway: " << line << std::endl;
}

} // namespace

int main(int argc, char **argv) {
    using namespace zds4::gateway;
    std::optional<Config> config;
    try {
        config = parseConfig(argc, argv, std::cout);
    } catch (const ConfigError &e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    if (!config) { // --help or --version: a text lost (a full disk) is a failure
        if (!std::cout.flush()) {
            std::cerr << "zds4-gateway: cannot write to standard output\n";
            return 1;
        }
        return 0;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A write to a closed socket or pipe then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    for (const std::string &w : config->warnings)
        logLine(w);
    Gateway gateway(*config, logLine);
    try {
        gateway.start();
    } catch (const ConfigError &e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    // A signal or a refusal by the broker is noticed within about 50 ms. A refusal ends in exit
    // code 1, a signal in 0.
    while (!signalled && !gateway.refused())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gateway.stop();
    if (gateway.refused())
        return 1;
    logLine("stopped");
    return 0;
}
