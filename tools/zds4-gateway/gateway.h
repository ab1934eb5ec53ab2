// The gateway: the controllers of this PC, each on its own thread, and the
// one broker connection they share, with the retained status topic
// <root>/status (online with the device list and counters; offline through
// the last will or at stop).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "broker_link.h"
#include "config.h"
#include "controller.h"
#include "point_queue.h"

namespace zds4::gateway {

namespace sparkplug {
class EdgeNode;
class DeviceAgent;
} // namespace sparkplug

using LogSink = std::function<void(const std::string &)>;

struct Stats {
    uint64_t measurements = 0; // handed to the broker
    uint64_t dropped = 0;      // while the broker was away
    uint64_t pointsHeld = 0;   // buffered points not yet acknowledged by the broker
};

class Gateway final : private Outlet {
public:
    Gateway(Config config, LogSink log);
    ~Gateway() override;
    Gateway(const Gateway &) = delete;
    Gateway &operator=(const Gateway &) = delete;

    // Opens the controllers (one that does not open is reported in the status) and starts
    // connecting. Throws ConfigError, before any controller is opened, for settings the MQTT
    // client does not take.
    void start();
    // Publishes the offline status, stops the controllers and disconnects.
    void stop();

    // Set when the broker refused the credentials or the client id: the gateway has given up.
    std::optional<std::string> refused() const;
    Stats stats() const;
    // Every connection the gateway keeps (JSON topics, Sparkplug) is up.
    bool connected() const;
    // Connected, and requests on the JSON topics reach the gateway (its status then says "online").
    bool listening() const;
    std::string statusTopic() const { return config_.root + "/status"; }

private:
    bool publishLive(const std::string &topic, const std::string &payload) override;
    void reply(const Message &request, const std::string &topic, const std::string &payload) override;
    bool queuePoints(std::vector<Chunk> chunks) override;
    void controllerState(const std::string &serial, const std::string &error) override;

    void onConnected();
    void onMessage(Message &&m);
    void pump();
    std::string statusPayload(const char *state) const;
    // The broker's word for us when the connection breaks without a goodbye.
    std::string willPayload() const;
    void publishStatus();
    void log(const std::string &line) const;

    const Config config_;
    LogSink log_;
    PointQueue queue_;
    std::unique_ptr<BrokerLink> link_; // the JSON topics; none when they are off
    std::unique_ptr<sparkplug::EdgeNode> node_; // none without Sparkplug
    std::vector<std::unique_ptr<sparkplug::DeviceAgent>> agents_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::map<std::string, Controller *> bySerial_;
    mutable std::mutex stateMutex_;
    std::map<std::string, std::string> errors_; // serial -> failure; controllers that did not open too
    std::optional<std::string> refused_;
    std::thread statusThread_;
    std::mutex statusMutex_;
    std::condition_variable statusWake_;
    bool stopping_ = false;
};

} // namespace zds4::gateway
