// The gateway as a Sparkplug B edge node: its own broker connection, whose
// last will is the NDEATH; the NBIRTH (bdSeq, Node Control/Rebirth, version,
// counters) and each controller's DBIRTH on every connection and on a rebirth
// command; DDATA, DDEATH and NDATA; one seq 0-255 across every message from
// the NBIRTH on. Every publication goes out under one lock, so the seq on the
// wire is the order on the wire. With a primary host, the node is born only
// while that host's STATE says online; when the host goes offline the node
// sends its NDEATH, connects again and waits for the host.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "broker_link.h"
#include "config.h"
#include "sparkplug_metrics.h"

namespace zds4::gateway::sparkplug {

namespace wire {
class Payload;
}

struct NodeCounters {
    uint64_t measurements = 0; // measured values published in DDATA
    uint64_t commands = 0;     // command metrics taken
    uint64_t refusals = 0;     // command metrics refused
};

class EdgeNode {
public:
    using LogSink = std::function<void(const std::string &)>;
    // refused: the broker refused the credentials or the client id; the node has given up.
    // Throws ConfigError for settings the MQTT client does not take.
    EdgeNode(const Config &config, LogSink log, LogSink refused);
    ~EdgeNode();
    EdgeNode(const EdgeNode &) = delete;
    EdgeNode &operator=(const EdgeNode &) = delete;

    // Takes a DCMD's payload for a device (on the network thread).
    using CommandSink = std::function<void(std::string payload)>;
    // Before start: a device of this node, by its serial number.
    void add(const std::string &serial, CommandSink commands);
    void start();
    // Publishes the NDEATH (waiting up to timeoutMs for the broker to take it) and disconnects.
    void stop(int timeoutMs = 2000);
    bool connected() const;

    // From a controller's thread: the device answers, with every metric's reading in table order.
    void deviceBorn(const std::string &serial, const std::vector<Reading> &readings);
    // Readings that changed, by position in the table.
    void deviceData(const std::string &serial, const std::vector<std::pair<size_t, Reading>> &changed);
    void deviceDied(const std::string &serial, const std::string &why);
    void count(const NodeCounters &more);
    // NDATA with the counters that changed since the last one.
    void publishCounters();

    std::string topic(const char *type, const std::string &device = {}) const;
    // The alias of a device's metric: unique across the whole node.
    static uint64_t alias(size_t devicePosition, size_t metric) { return (devicePosition + 1) * 1000 + metric + 1; }
    // The device's place in the node (the order of add); fixed from start on.
    size_t position(const std::string &serial) const;

private:
    struct Device {
        CommandSink commands;
        size_t position = 0;
        bool alive = false;     // the controller answers; readings are current
        bool announced = false; // its DBIRTH went out on this connection
        std::vector<Reading> readings;
    };

    void onConnected();
    void onDisconnected();
    void onMessage(Message &&m);
    void onCommand(const std::string &payload);
    void onHostState(const std::string &payload);
    void onAcknowledged(int mid);

    // With mutex_ held.
    void birthLocked();
    void birthIfDueLocked(); // born when the connection is ready and the primary host, if any, is online
    bool waitsForHostLocked() const { return !config_.primaryHost.empty() && !hostOnline_; }
    void deviceBirthLocked(const std::string &serial, Device &d);
    bool publishLocked(const std::string &topic, wire::Payload &payload);
    std::string deathPayload() const; // with mutex_ held once the link runs

    const Config config_; // with the node's own client id
    LogSink log_;
    LogSink refused_;
    std::unique_ptr<BrokerLink> link_;
    std::mutex mutex_;
    std::map<std::string, Device> devices_;
    uint64_t bdSeq_ = 0;
    uint64_t seq_ = 0;
    bool born_ = false; // the NBIRTH of this connection went out
    bool ready_ = false; // this connection's subscriptions are acknowledged, and it is not being ended
    bool hostOnline_ = false; // the primary host's last STATE on this connection said online
    std::optional<uint64_t> lastStateMs_; // the newest STATE timestamp seen, across connections
    bool waitLogged_ = false; // on this connection
    bool badStateLogged_ = false;
    NodeCounters counters_;
    NodeCounters published_;
    std::mutex ackMutex_;
    std::condition_variable acked_;
    int deathMid_ = -1;
    bool deathAcked_ = false;
};

} // namespace zds4::gateway::sparkplug
