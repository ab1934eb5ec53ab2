// What the gateway is told: broker, credentials, TLS, topics, rates and
// controllers, from the command line, the environment (ZDS4_GATEWAY_*) and a
// configuration file, in that order of precedence.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zds4::gateway {

struct TlsOptions {
    std::string caFile;   // TLS is on when a CA file or folder is given
    std::string caPath;
    std::string certFile; // client certificate and key, both or neither
    std::string keyFile;
    bool enabled() const { return !caFile.empty() || !caPath.empty(); }
};

struct Config {
    std::string host = "localhost";
    int port = 1883;
    TlsOptions tls;
    std::string username;
    std::string password; // never logged, never published
    std::string clientId; // default zds4-gateway-<host>-<pid>
    std::string root;     // topics are <root>/<serial>/...; default zds4/<host>
    double measureRate = 10;        // measurements per second per controller; 0: none
    uint32_t chunkPoints = 1000;    // buffered points per message
    uint64_t queuePoints = 1000000; // points kept for the broker while it is away
    std::vector<std::string> devices; // serial numbers; empty: every controller listed
    bool bcc = false;
    std::optional<uint32_t> timeoutMs; // a controller's reply time-out; the library's when not given
    int keepaliveS = 30;
    int reconnectMinS = 1;      // backoff grows from here to the maximum
    int reconnectMaxS = 30;
    double maxWaitS = 600;      // longest a buffering cycle may take
    std::vector<std::string> warnings; // for the log at start (a password file others can read)
    bool json = true;           // the JSON topics under root; off leaves Sparkplug alone
    std::string sparkplugGroup; // Sparkplug B group id; empty: no Sparkplug
    std::string nodeId;         // Sparkplug edge node id; default the host name
    std::string primaryHost;    // Sparkplug primary host id: born only while it is online; empty: none
};

struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the command line (with --config FILE and the environment). Returns
// nothing when --help was asked and the help was written to out; throws
// ConfigError with a one-line message for bad input.
std::optional<Config> parseConfig(int argc, const char *const *argv, std::ostream &out);

// "HOST", "HOST:PORT" or "[IPv6]:PORT" into host and port.
void parseBroker(const std::string &text, Config &c);

// A Sparkplug id (group, edge node, device) is one topic level: not empty, without /, + or #.
bool isSparkplugId(const std::string &id);

// The settings in words for the log, the password left out.
std::string describe(const Config &c);

} // namespace zds4::gateway
