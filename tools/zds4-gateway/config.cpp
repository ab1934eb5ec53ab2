/*
 * Builds one checked Config from the command line, the configuration file and the environment, or
 * throws ConfigError with a message meant for the user. parseConfig drives the work: it refuses a
 * password argument, lets CLI11 fill the fields, checks the configuration file's lines, and only
 * then settles what depends on several options at once, such as the broker's port, the password
 * source and the Sparkplug ids. Defaults made from the host name come last, so they fill just the
 * fields the user left empty. describe turns the result back into one line of text.
 */
#include "config.h"

#include "config_checks.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <CLI/CLI.hpp>

namespace zds4::gateway {
namespace {

// Never fails: an error or an empty name gives "localhost", so the ids and topics built from it
// always have a host part.
std::string hostName() {
    char name[256] = {};
    // The length passed is one short of the buffer, so the last byte stays zero and a name cut to
    // fit still ends properly.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

// A password file holds the password on its first line (a trailing newline is no part of it).
std::string readPasswordFile(const std::string &path) {
    // Only a file that does not open is an error here. An empty file gives an empty password,
    // which parseConfig treats like no password.
    std::ifstream in(path);
    if (!in)
        throw ConfigError("zds4-gateway: cannot read the password file " + path);
    std::string line;
    std::getline(in, line);
    // getline takes off the \n only, so a file with Windows line ends would otherwise leave a \r
    // in the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// A topic level must not hold the wildcards or be empty.
void checkRoot(const std::string &root) {
    // A slash at either end makes an empty first or last level, and "//" an empty one in between.
    // So "zds4/lab" passes, while "/zds4", "zds4/" and "zds4//lab" are refused.
    if (root.empty() || root.front() == '/' || root.back() == '/' || root.find_first_of("+#") != std::string::npos ||
        root.find("//") != std::string::npos)
        throw ConfigError("zds4-gateway: the topic root \"" + root +
                          "\" must be levels separated by /, without +, # or an empty level");
}

// Turns the yes or no of isSparkplugId into a ConfigError; what names the id in the message, for
// example "group id".
void checkSparkplugId(const char *what, const std::string &id) {
    if (!isSparkplugId(id))
        throw ConfigError(std::string("zds4-gateway: the Sparkplug ") + what + " \"" + id +
                          "\" must be one topic level: not empty, without /, + or #");
}

} // namespace

// A slash would split the id into two topic levels, and + and # are MQTT wildcards, which a topic
// to publish on must not hold.
bool isSparkplugId(const std::string &id) { return !id.empty() && id.find_first_of("/+#") == std::string::npos; }

// Call this after c.tls is filled, because the port used when the text names none depends on it.
// The host is stored before the port is checked, so c may be half changed when this throws.
void parseBroker(const std::string &text, Config &c) {
    std::string host = text;
    std::string port;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        // After the closing bracket the text must end or go on with a colon: "[::1]" and
        // "[::1]:1883" pass, "[::1" and "[::1]1883" do not.
        if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ':'))
            throw ConfigError("zds4-gateway: --broker takes HOST, HOST:PORT or [ADDRESS]:PORT, not \"" + text + "\"");
        host = text.substr(1, close - 1);
        if (close + 1 < text.size())
            port = text.substr(close + 2);
    } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
        // The last colon splits host from port, which is why an IPv6 address has to come in
        // brackets: its own colons would be taken for the separator.
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // Catches an empty text, ":1883" and "[]:1883". It also guarantees that text.back() below has
    // a character to look at.
    if (host.empty())
        throw ConfigError("zds4-gateway: --broker names no host: \"" + text + "\"");
    c.host = host;
    // The second test tells "lab:" from "lab". Both leave port empty, but the trailing colon
    // promises a port and is refused, while plain "lab" gets the default.
    if (!port.empty() || text.back() == ':') {
        int value = 0;
        for (char ch : port) {
            // The size test runs before the next digit is added, so value never passes 65535 * 10
            // + 9 = 655359 and cannot overflow, however long the text is. "70000" leaves the loop
            // as 70000 and fails the range check after it.
            if (!std::isdigit(static_cast<unsigned char>(ch)) || value > 65535) {
                value = -1;
                break;
            }
            value = value * 10 + (ch - '0');
        }
        if (port.empty() || value < 1 || value > 65535)
            throw ConfigError("zds4-gateway: the broker's port must be 1 to 65535, not \"" + port + "\"");
        c.port = value;
    } else {
        c.port = c.tls.enabled() ? 8883 : 1883;
    }
}

// An empty result means that help or the version was printed and there is nothing to run. All bad
// input ends in a ConfigError, never in a CLI11 exception from the parse itself.
std::optional<Config> parseConfig(int argc, const char *const *argv, std::ostream &out) {
    Config c;
    CLI::App app{"zds4-gateway: serves the controllers of this PC to an MQTT broker.\n"
                 "Topics: <root>/<serial>/measure (values at --rate), <root>/<serial>/points (buffered points,\n"
                 "QoS 1), <root>/<serial>/request (MQTT 5 requests: get, set, buffer), <root>/status (retained;\n"
                 "offline through the last will). Options come from the command line, then --config FILE\n"
                 "(lines: name = value), then the ZDS4_GATEWAY_* variables named below. The password comes\n"
                 "from ZDS4_GATEWAY_PASSWORD or --password-file only, never from the command line.\n"
                 "With --sparkplug GROUP it is also a Sparkplug B edge node, each controller a device:\n"
                 "spBv1.0/GROUP/{NBIRTH,NDEATH,NDATA,NCMD,DBIRTH,DDEATH,DDATA,DCMD}/NODE[/SERIAL];\n"
                 "with --primary-host ID only while spBv1.0/STATE/ID says the host is online.",
                 "zds4-gateway"};
    app.set_version_flag("--version", "zds4-gateway " ZDS4_GATEWAY_VERSION);
    app.set_config("--config", "", "Read options from this file (lines such as: broker = \"host:1883\")");
    std::string broker = "localhost";
    std::string passwordFile;
    app.add_option("--broker", broker, "Broker as HOST[:PORT] (port 1883, or 8883 with TLS)")
        ->envname("ZDS4_GATEWAY_BROKER");
    app.add_option("--cafile", c.tls.caFile, "Use TLS and trust the CA certificates in this file")
        ->envname("ZDS4_GATEWAY_CAFILE");
    app.add_option("--capath", c.tls.caPath, "Use TLS and trust the CA certificates in this folder")
        ->envname("ZDS4_GATEWAY_CAPATH");
    app.add_option("--cert", c.tls.certFile, "Client certificate for TLS (with --key)")->envname("ZDS4_GATEWAY_CERT");
    app.add_option("--key", c.tls.keyFile, "Client key for TLS (with --cert)")->envname("ZDS4_GATEWAY_KEY");
    app.add_option("--username", c.username, "User name at the broker")->envname("ZDS4_GATEWAY_USERNAME");
    app.add_option("--password-file", passwordFile, "Read the password from the first line of this file")
        ->envname("ZDS4_GATEWAY_PASSWORD_FILE");
    app.add_option("--client-id", c.clientId, "MQTT client id (default zds4-gateway-<host>-<pid>)")
        ->envname("ZDS4_GATEWAY_CLIENT_ID");
    app.add_option("--root", c.root, "Topic root (default zds4/<host>)")->envname("ZDS4_GATEWAY_ROOT");
    // default_val takes the value Config starts with, so the help shows the real default and there
    // is no second copy to keep in step. The options below do the same.
    app.add_option("--rate", c.measureRate, "Measurements per second and controller, 0 for none")
        ->envname("ZDS4_GATEWAY_RATE")->check(CLI::Range(0.0, 1000.0))->default_val(c.measureRate);
    app.add_option("--chunk", c.chunkPoints, "Buffered points per message")
        ->envname("ZDS4_GATEWAY_CHUNK")->check(CLI::Range(1u, 100000u))->default_val(c.chunkPoints);
    // Both bounds are spelled as uint64_t because Range needs one type for the two, and it should
    // be the type of the field.
    app.add_option("--queue", c.queuePoints, "Buffered points kept while the broker is away")
        ->envname("ZDS4_GATEWAY_QUEUE")->check(CLI::Range(uint64_t{1}, uint64_t{100000000}))->default_val(c.queuePoints);
    // The comma lets one environment variable carry several serial numbers: "A1,A2" gives two
    // entries.
    app.add_option("--device", c.devices, "Serve only this controller (serial number; repeatable)")
        ->envname("ZDS4_GATEWAY_DEVICES")->delimiter(',');
    app.add_flag("--bcc", c.bcc, "Frames with block check characters")->envname("ZDS4_GATEWAY_BCC");
    // Kept apart from c.timeoutMs so that "not given" stays visible: the optional is set further
    // down only if the option received a value.
    uint32_t timeoutMs = 0;
    auto *timeout = app.add_option("--timeout", timeoutMs, "Milliseconds a controller may take to answer, default 10000 "
                                                           "(a Sparkplug DDEATH after it)")
                        ->envname("ZDS4_GATEWAY_TIMEOUT")->check(CLI::Range(10u, 600000u));
    app.add_option("--keepalive", c.keepaliveS, "Keep-alive interval in seconds")
        ->envname("ZDS4_GATEWAY_KEEPALIVE")->check(CLI::Range(5, 3600))->default_val(c.keepaliveS);
    app.add_option("--reconnect-max", c.reconnectMaxS, "Longest wait between reconnection attempts in seconds")
        ->envname("ZDS4_GATEWAY_RECONNECT_MAX")->check(CLI::Range(1, 3600))->default_val(c.reconnectMaxS);
    app.add_option("--max-wait", c.maxWaitS, "Longest a buffering cycle may take in seconds")
        ->envname("ZDS4_GATEWAY_MAX_WAIT")->check(CLI::Range(1.0, 86400.0))->default_val(c.maxWaitS);
    app.add_option("--sparkplug", c.sparkplugGroup, "Also speak Sparkplug B as an edge node of this group id")
        ->envname("ZDS4_GATEWAY_SPARKPLUG");
    app.add_option("--node-id", c.nodeId, "Sparkplug edge node id (default the host name)")
        ->envname("ZDS4_GATEWAY_NODE_ID");
    app.add_option("--primary-host", c.primaryHost,
                   "Sparkplug primary host id: the node is born only while that host's STATE says online")
        ->envname("ZDS4_GATEWAY_PRIMARY_HOST");
    bool noJson = false;
    app.add_flag("--no-json", noJson, "Leave out the JSON topics (with --sparkplug)")->envname("ZDS4_GATEWAY_NO_JSON");
    // Has to run before the parse, so that --password gets its own explanation instead of ending
    // up among the unexpected arguments.
    if (const auto refused = passwordArgument(argc, argv))
        throw ConfigError(*refused);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        // The help, version and extras exceptions all derive from ParseError, so their handlers
        // must stay above the general one or it would report a plain --help as an error.
        out << app.help();
        return std::nullopt;
    } catch (const CLI::CallForVersion &) {
        out << app.version() << "\n";
        return std::nullopt;
    } catch (const CLI::ExtrasError &) {
        // The exception's own text lists the stray words in full. unexpectedArguments is given the
        // words instead and decides which of them may be shown.
        throw ConfigError(unexpectedArguments(app.remaining()));
    } catch (const CLI::ParseError &e) {
        throw ConfigError(std::string("zds4-gateway: ") + e.what() + " (zds4-gateway --help says more)");
    }
    // The parser has already taken its values from the file. This second pass looks for lines that
    // match no option, and it is skipped when no file was named.
    if (const CLI::Option *file = app.get_config_ptr(); file && file->count() > 0) {
        std::vector<std::string> known;
        // The known names come from the registered options, so a new option is accepted in the
        // file without a change here. The file option itself and help are left out: neither counts
        // as a setting.
        for (const CLI::Option *o : app.get_options())
            if (o != file)
                for (const std::string &name : o->get_lnames())
                    if (name != "help")
                        known.push_back(name);
        if (const auto refused = configFileRefusal(file->as<std::string>(), known))
            throw ConfigError(*refused);
    }
    // Waits until here because the TLS fields must be final: "lab" becomes port 8883 with --cafile
    // and 1883 without it.
    parseBroker(broker, c);
    if (*timeout)
        c.timeoutMs = timeoutMs;
    // True when exactly one of the two is empty.
    if (c.tls.certFile.empty() != c.tls.keyFile.empty())
        throw ConfigError("zds4-gateway: --cert and --key go together");
    // TLS is switched on by a CA file or folder alone, so a certificate without either would never
    // be used.
    if (!c.tls.certFile.empty() && !c.tls.enabled())
        throw ConfigError("zds4-gateway: a client certificate needs TLS: give --cafile or --capath");
    // A password file wins over ZDS4_GATEWAY_PASSWORD. The variable is not consulted even if the
    // file's first line is empty.
    if (!passwordFile.empty()) {
        c.password = readPasswordFile(passwordFile);
        // Readable by others is a warning, not a refusal: it is kept in the Config and the start
        // goes on.
        if (auto warning = passwordFileWarning(passwordFile))
            c.warnings.push_back(std::move(*warning));
    }
    else if (const char *p = std::getenv("ZDS4_GATEWAY_PASSWORD"))
        c.password = p;
    if (!c.password.empty() && c.username.empty())
        throw ConfigError("zds4-gateway: a password needs a user name (--username)");
    const std::string host = hostName();
    if (c.root.empty())
        c.root = "zds4/" + host;
    // Checked after the default is filled in, so a root made from the host name has to keep the
    // same rules as one the user gave.
    checkRoot(c.root);
    // The process id keeps two gateways on one host apart. A broker closes the older connection
    // when a second client arrives with the same id.
    if (c.clientId.empty())
        c.clientId = "zds4-gateway-" + host + "-" + std::to_string(getpid());
    c.json = !noJson;
    // Asks whether the option was given, not whether it holds text, so an empty --primary-host is
    // refused below instead of quietly counting as none.
    const bool primaryHostGiven = app.count("--primary-host") > 0;
    if (!c.sparkplugGroup.empty()) {
        // The node id is filled in only with a Sparkplug group; without one it stays as the user
        // left it.
        if (c.nodeId.empty())
            c.nodeId = host;
        checkSparkplugId("group id", c.sparkplugGroup);
        checkSparkplugId("edge node id", c.nodeId);
        if (primaryHostGiven)
            checkSparkplugId("primary host id", c.primaryHost);
    } else if (primaryHostGiven) {
        throw ConfigError("zds4-gateway: --primary-host needs --sparkplug");
    } else if (!c.json) {
        // Without a group the JSON topics are the only output, so turning them off would leave
        // nothing to do.
        throw ConfigError("zds4-gateway: --no-json without --sparkplug would publish nothing");
    }
    return c;
}

// For a default setup on host lab with user ann this reads like "broker localhost:1883, client id
// zds4-gateway-lab-4711, user ann with a password, topics under zds4/lab/, 10 measurements per
// second".
std::string describe(const Config &c) {
    std::ostringstream s;
    s << "broker " << c.host << ":" << c.port << (c.tls.enabled() ? " with TLS" : "") << ", client id " << c.clientId;
    // Says only whether a password is set. Keep it that way when adding fields, as the text is
    // meant for the log.
    if (!c.username.empty())
        s << ", user " << c.username << (c.password.empty() ? " without a password" : " with a password");
    if (c.json)
        s << ", topics under " << c.root << "/";
    // " only" is added when the JSON topics are off, which is also when the part about the topic
    // root is missing.
    if (!c.sparkplugGroup.empty())
        s << ", Sparkplug B as spBv1.0/" << c.sparkplugGroup << "/.../" << c.nodeId << (c.json ? "" : " only");
    if (!c.primaryHost.empty())
        s << " (born while the primary host " << c.primaryHost << " is online)";
    s << ", " << c.measureRate << " measurements per second";
    return s.str();
}

} // namespace zds4::gateway
