// The one connection to the broker (libmosquitto, MQTT 5): connects in the
// background and reconnects with growing waits, subscribes again on every
// connection, and reports what arrives through the handlers, which run on the
// network thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "config.h"

struct mosquitto;
struct mqtt5__property;
struct mosquitto_message;

namespace zds4::gateway {

struct Message {
    std::string topic;
    std::string payload;
    std::string responseTopic; // MQTT 5 request/response, empty when not given
    std::optional<std::string> correlation;
};

struct LinkHandlers {
    std::function<void()> connected; // once connected and every subscription acknowledged
    std::function<void()> disconnected;
    std::function<void(Message &&)> message;
    std::function<void(int mid)> acknowledged;
    std::function<void(const std::string &)> log;
    // The broker refused this client (credentials, client id): no retry will help.
    std::function<void(const std::string &)> refused;
};

struct Publication {
    const std::string &topic;
    const std::string &payload;
    int qos = 0;
    bool retain = false;
    const std::optional<std::string> *correlation = nullptr; // echoed for a reply
};

class BrokerLink {
public:
    // Throws ConfigError for settings libmosquitto does not take (TLS files, ...).
    BrokerLink(const Config &config, LinkHandlers handlers, std::vector<std::string> subscriptions,
               const std::string &willTopic, const std::string &willPayload);
    ~BrokerLink();
    BrokerLink(const BrokerLink &) = delete;
    BrokerLink &operator=(const BrokerLink &) = delete;

    void start();
    // Publishes a last message (retained, QoS 1) and waits up to timeoutMs for it, then disconnects.
    void stop(const std::string &lastTopic, const std::string &lastPayload, int timeoutMs);

    // Publishes a last message (QoS 1, not retained), ends the connection once the broker has it (or
    // after timeoutMs) and connects again, as after a lost connection: the disconnected handler runs
    // between. Returns at once (a thread of the link's own does the work), so a handler may call it;
    // a call while one is under way is dropped.
    void reconnect(const std::string &lastTopic, const std::string &lastPayload, int timeoutMs);

    // The last will for the next connection (QoS 1); libmosquitto reconnects with the will it holds.
    // Safe before start and from the disconnected handler (the network thread, before it reconnects).
    int setWill(const std::string &topic, const std::string &payload, bool retain);

    bool connected() const { return connected_; }
    // Connected, and the broker has acknowledged every subscription: requests now reach us.
    bool listening() const { return listening_; }
    // 0, or libmosquitto's error code; mid receives the message id.
    int publish(const Publication &p, int *mid = nullptr);
    // Why publish returned rc for this topic, in words for the log.
    static std::string whyNotPublished(int rc, const std::string &topic);

private:
    static void onLog(mosquitto *, void *self, int level, const char *text);
    static void onConnect(mosquitto *, void *self, int rc, int flags, const mqtt5__property *);
    static void onDisconnect(mosquitto *, void *self, int rc, const mqtt5__property *);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *, const mqtt5__property *);
    static void onPublish(mosquitto *, void *self, int mid, int reason, const mqtt5__property *);
    static void onSubscribe(mosquitto *, void *self, int mid, int count, const int *granted, const mqtt5__property *);
    void nowListening();
    // Publishes p and waits until the broker has it, the connection is lost or timeoutMs have passed.
    void publishAndWait(const Publication &p, int timeoutMs);
    // Attempts with growing waits until one begins a connection or the link stops (lock: connectorMutex_);
    // atOnce: the first attempt before any wait.
    void connectUntilStopped(std::unique_lock<std::mutex> &lock, bool atOnce = false);
    void cycle(); // the reconnect thread

    // One attempt to begin the connection; once one succeeds, libmosquitto's own
    // network thread runs and reconnects by itself.
    bool beginConnection();
    std::string trustedCa() const; // for a TLS failure's line

    const Config &config_;
    LinkHandlers handlers_;
    std::vector<std::string> subscriptions_;
    mosquitto *mosq_ = nullptr;
    std::atomic<bool> connected_{false};
    std::atomic<bool> listening_{false};
    std::atomic<int> unacknowledgedSubscriptions_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> loopRunning_{false};
    // Until the first attempt succeeds (libmosquitto does not retry a first connection that failed).
    std::thread connector_;
    std::mutex connectorMutex_;
    std::condition_variable connectorWake_;
    // reconnect(): what to say last, taken by cycler_. A mutex of its own, which the handlers take
    // with libmosquitto's locks held: no libmosquitto call is made with it held.
    struct Farewell {
        std::string topic, payload;
        int timeoutMs = 0;
    };
    std::mutex cycleMutex_;
    std::condition_variable cycleWake_;
    std::optional<Farewell> farewell_; // with cycleMutex_
    bool cycling_ = false;             // with cycleMutex_
    std::thread cycler_;
    std::atomic<bool> leaving_{false}; // the connection ends on our own request: not "lost"
    std::atomic<int> lastMid_{-1};
    std::atomic<bool> lastAcked_{false};
};

} // namespace zds4::gateway
