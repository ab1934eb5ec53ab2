/*
 * Keeps one MQTT 5 client connected to the broker and passes its events to the handlers. Once
 * beginConnection succeeds, libmosquitto's network thread runs, and the static callbacks find
 * their BrokerLink through obj. Until then the connector thread repeats the attempts; a wanted
 * reconnection is done by the cycler thread, to which reconnect only hands a farewell. The threads
 * share atomics, and stopping_ ends their work. stop joins them before it ends the network loop,
 * and the destructor calls it before freeing the client.
 */
#include "broker_link.h"

#include <cerrno>
#include <string_view>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include <mosquitto.h>
#include <mqtt_protocol.h>

namespace zds4::gateway {
namespace {

// mosquitto_lib_init must come before other libmosquitto calls and is not thread-safe, so however
// many links are built, it runs once.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// libmosquitto's texts end with a full stop; ours go on after them.
std::string errorText(int rc) {
    // MOSQ_ERR_ERRNO says only that the reason is in errno; other codes have a text of their own.
    std::string text = rc == MOSQ_ERR_ERRNO ? std::strerror(errno) : mosquitto_strerror(rc);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// For the constructor, where a refused setting ends the attempt to build a link. Later failures
// are logged or returned instead.
void check(int rc, const std::string &what) {
    if (rc != MOSQ_ERR_SUCCESS)
        throw ConfigError("zds4-gateway: " + what + ": " + errorText(rc));
}

} // namespace

// The link keeps a reference to config and reads it at each attempt, so config must outlive it.
// Nothing connects here: options, will and callbacks are in place before start can let the network
// thread run.
BrokerLink::BrokerLink(const Config &config, LinkHandlers handlers, std::vector<std::string> subscriptions,
                       const std::string &willTopic, const std::string &willPayload)
    : config_(config), handlers_(std::move(handlers)), subscriptions_(std::move(subscriptions)) {
    initLibrary();
    // A fresh session: requests are subscribed again on every connection, and the points
    // in flight are kept by the gateway's own queue until the broker acknowledges them.
    mosq_ = mosquitto_new(config.clientId.c_str(), true, this);
    if (!mosq_)
        throw ConfigError("zds4-gateway: cannot create the MQTT client: " + std::string(std::strerror(errno)));
    // A constructor that throws runs no destructor, so the client has to be freed here.
    try {
        check(mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5), "MQTT 5");
        mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
        if (!config.username.empty())
            check(mosquitto_username_pw_set(mosq_, config.username.c_str(),
                                            config.password.empty() ? nullptr : config.password.c_str()),
                  "the user name");
        // Files not given are passed as null, since an empty string would be taken for a path.
        if (config.tls.enabled())
            check(mosquitto_tls_set(mosq_, config.tls.caFile.empty() ? nullptr : config.tls.caFile.c_str(),
                                    config.tls.caPath.empty() ? nullptr : config.tls.caPath.c_str(),
                                    config.tls.certFile.empty() ? nullptr : config.tls.certFile.c_str(),
                                    config.tls.keyFile.empty() ? nullptr : config.tls.keyFile.c_str(), nullptr),
                  "the TLS files cannot be used (--cafile, --capath, --cert, --key)");
        // The will travels in the CONNECT packet, so it has to be set before the connection
        // begins. It is sent with QoS 1 and retained.
        check(mosquitto_will_set_v5(mosq_, willTopic.c_str(), static_cast<int>(willPayload.size()), willPayload.data(), 1,
                                    true, nullptr),
              "the last will");
        // These waits are for libmosquitto's own reconnections, and true makes them grow.
        // connectUntilStopped keeps to the same two limits for the attempts before that.
        check(mosquitto_reconnect_delay_set(mosq_, static_cast<unsigned>(config.reconnectMinS),
                                            static_cast<unsigned>(config.reconnectMaxS), true),
              "the reconnection delay");
    } catch (...) {
        mosquitto_destroy(mosq_);
        throw;
    }
    mosquitto_log_callback_set(mosq_, &BrokerLink::onLog);
    mosquitto_connect_v5_callback_set(mosq_, &BrokerLink::onConnect);
    mosquitto_disconnect_v5_callback_set(mosq_, &BrokerLink::onDisconnect);
    mosquitto_message_v5_callback_set(mosq_, &BrokerLink::onMessage);
    mosquitto_publish_v5_callback_set(mosq_, &BrokerLink::onPublish);
    mosquitto_subscribe_v5_callback_set(mosq_, &BrokerLink::onSubscribe);
}

// With an empty topic stop publishes nothing. It ends the threads that use mosq_, so the client
// can be freed only after it; following an earlier stop it finds none left to join.
BrokerLink::~BrokerLink() {
    stop({}, {}, 0);
    mosquitto_destroy(mosq_);
}

bool BrokerLink::beginConnection() {
    // With TLS, libmosquitto's non-blocking connect to a port that refuses goes on retrying its
    // handshake at full speed and never connects; a blocking one fails at once and is tried again.
    // (Only the connector thread connects with TLS: the caller never waits on it.)
    const int rc = config_.tls.enabled()
                       ? mosquitto_connect_bind_v5(mosq_, config_.host.c_str(), config_.port, config_.keepaliveS,
                                                   nullptr, nullptr)
                       : mosquitto_connect_async(mosq_, config_.host.c_str(), config_.port, config_.keepaliveS);
    if (rc != MOSQ_ERR_SUCCESS) {
        if (handlers_.log)
            handlers_.log("cannot reach the broker " + config_.host + ":" + std::to_string(config_.port) + ": " +
                          errorText(rc) + "; trying again");
        return false;
    }
    if (const int loop = mosquitto_loop_start(mosq_); loop != MOSQ_ERR_SUCCESS) {
        if (handlers_.log)
            handlers_.log("cannot start the network thread: " + errorText(loop));
        return false;
    }
    // Whoever swaps this back to false has to end the loop. cycle and stop both use exchange, so
    // each loop is ended once.
    loopRunning_ = true;
    return true;
}

// The lock is released during the waits but held during an attempt, so stop cannot set stopping_
// until a running attempt has returned. With limits of 1 and 30 the waits are 1, 2, 4, 8, 16, 30
// and then 30 seconds each.
void BrokerLink::connectUntilStopped(std::unique_lock<std::mutex> &lock, bool atOnce) {
    int delayS = config_.reconnectMinS;
    if (atOnce && !stopping_ && beginConnection())
        return;
    // Gives false when the time is up, which leads to the next attempt, and true once the link
    // stops. A spurious wake-up does not shorten the wait.
    while (!connectorWake_.wait_for(lock, std::chrono::seconds(delayS), [this] { return stopping_.load(); })) {
        if (beginConnection())
            return;
        delayS = std::min(delayS * 2, config_.reconnectMaxS);
    }
}

void BrokerLink::start() {
    const bool tls = config_.tls.enabled();
    if (!tls && beginConnection())
        return;
    // Passing tls as atOnce lets the first TLS attempt run without a wait. Without TLS an attempt
    // has just failed on the caller's thread, so this one waits first.
    connector_ = std::thread([this, tls] {
        std::unique_lock lock(connectorMutex_);
        connectUntilStopped(lock, tls);
    });
}

// Polls flags that the network thread sets: onPublish raises lastAcked_ for the matching id, and
// onDisconnect clears connected_. It must therefore not run on that thread, which could then set
// neither. A failed publish returns at once.
void BrokerLink::publishAndWait(const Publication &p, int timeoutMs) {
    int mid = 0;
    lastAcked_ = false;
    if (publish(p, &mid) != MOSQ_ERR_SUCCESS)
        return;
    lastMid_ = mid;
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!lastAcked_ && connected_ && std::chrono::steady_clock::now() < due)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void BrokerLink::reconnect(const std::string &lastTopic, const std::string &lastPayload, int timeoutMs) {
    std::lock_guard lock(cycleMutex_);
    // cycling_ stays true until the next connection has begun or the link stops, so calls arriving
    // meanwhile are dropped and cannot replace the farewell.
    if (stopping_ || cycling_)
        return;
    cycling_ = true;
    farewell_ = Farewell{lastTopic, lastPayload, timeoutMs};
    // The thread is created by the first call and then kept; later calls only wake it. Should the
    // notification come before it waits, its condition still finds farewell_ set.
    if (!cycler_.joinable())
        cycler_ = std::thread([this] { cycle(); });
    cycleWake_.notify_all();
}

// Not on the network thread: ending the connection joins that thread.
void BrokerLink::cycle() {
    std::unique_lock lock(cycleMutex_);
    for (;;) {
        cycleWake_.wait(lock, [this] { return stopping_ || farewell_.has_value(); });
        if (stopping_)
            return;
        // Taken out under the mutex, because the steps below run without it. The reset keeps the
        // next wait from finding the same farewell again.
        const Farewell last = std::move(*farewell_);
        farewell_.reset();
        lock.unlock();
        if (connected_)
            publishAndWait({last.topic, last.payload, 1, false}, last.timeoutMs);
        // Set before disconnecting, as onDisconnect can run during the calls below and would
        // otherwise log a lost broker.
        leaving_ = true;
        if (loopRunning_.exchange(false)) {
            // The order matters: loop_stop without force waits for the network thread, and that
            // thread ends only after a disconnect.
            mosquitto_disconnect(mosq_);
            mosquitto_loop_stop(mosq_, false);
        }
        // Should libmosquitto not have reported the end itself, the next connection is still a new one.
        if (connected_.exchange(false) && !stopping_ && handlers_.disconnected)
            handlers_.disconnected();
        leaving_ = false;
        {
            // connectUntilStopped needs this lock. stop takes it too before setting stopping_, so
            // it cannot slip in between the check and the attempt.
            std::unique_lock connecting(connectorMutex_);
            if (!stopping_ && !beginConnection())
                connectUntilStopped(connecting);
        }
        lock.lock();
        cycling_ = false;
    }
}

void BrokerLink::stop(const std::string &lastTopic, const std::string &lastPayload, int timeoutMs) {
    // The farewell comes first, while the network thread still runs to send it and to receive the
    // acknowledgement. Without a connection it is left out.
    if (connected_ && !lastTopic.empty())
        publishAndWait({lastTopic, lastPayload, 1, true}, timeoutMs);
    {
        // Both waits test stopping_ under one of these mutexes. Setting it with both held means
        // that no thread can have seen false and then miss the notification. scoped_lock takes the
        // two without risk of deadlock.
        std::scoped_lock lock(connectorMutex_, cycleMutex_);
        stopping_ = true;
    }
    connectorWake_.notify_all();
    cycleWake_.notify_all();
    // Both threads are joined before the loop is ended, because either could still be in
    // beginConnection and start one.
    if (connector_.joinable())
        connector_.join();
    if (cycler_.joinable())
        cycler_.join();
    if (loopRunning_.exchange(false)) {
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, false);
    }
    connected_ = false;
}

int BrokerLink::setWill(const std::string &topic, const std::string &payload, bool retain) {
    return mosquitto_will_set_v5(mosq_, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, retain,
                                 nullptr);
}

int BrokerLink::publish(const Publication &p, int *mid) {
    mosquitto_property *props = nullptr;
    // Either level may be empty: a null pointer when the caller has no correlation to give, an
    // empty optional when the request brought none. Both send the message without the property.
    if (p.correlation && *p.correlation) {
        const std::string &c = **p.correlation;
        if (const int rc = mosquitto_property_add_binary(&props, MQTT_PROP_CORRELATION_DATA, c.data(),
                                                         static_cast<uint16_t>(c.size()));
            rc != MOSQ_ERR_SUCCESS)
            return rc;
    }
    const int rc = mosquitto_publish_v5(mosq_, mid, p.topic.c_str(), static_cast<int>(p.payload.size()),
                                        p.payload.data(), p.qos, p.retain, props);
    // libmosquitto does not take over the list given to publish, so it is freed here whether that
    // succeeded or not.
    mosquitto_property_free_all(&props);
    return rc;
}

std::string BrokerLink::whyNotPublished(int rc, const std::string &topic) {
    if (rc == MOSQ_ERR_NO_CONN)
        return "the broker is away";
    if (rc == MOSQ_ERR_MALFORMED_UTF8)
        return "the topic is not valid UTF-8";
    // MOSQ_ERR_INVAL covers several causes, so the topic is tested again to see whether it is to
    // blame. If not, the general text below is used.
    if (rc == MOSQ_ERR_INVAL && mosquitto_pub_topic_check2(topic.c_str(), topic.size()) != MOSQ_ERR_SUCCESS)
        return "no message can be published on that topic (empty, or with a wildcard + or #)";
    if (rc == MOSQ_ERR_OVERSIZE_PACKET)
        return "the message is larger than the broker takes";
    return errorText(rc);
}

std::string BrokerLink::trustedCa() const {
    if (!config_.tls.caFile.empty())
        return "the CA file " + config_.tls.caFile;
    return "the CA folder " + config_.tls.caPath;
}

// A failed TLS handshake ends libmosquitto's network thread without a callback of its own; its
// log line is the one sign. The same files fail the same way again, so it ends the gateway.
void BrokerLink::onLog(mosquitto *, void *obj, int level, const char *text) {
    auto *self = static_cast<BrokerLink *>(obj);
    constexpr std::string_view kTls = "OpenSSL Error";
    // The exchange must stand last: it marks the link as stopping, which may happen only for a TLS
    // error line. It also lets just the first such line through, and none after a stop. rfind from
    // position 0 tests the beginning of the text only.
    if (level != MOSQ_LOG_ERR || !text || std::string_view(text).rfind(kTls, 0) != 0 || self->stopping_.exchange(true))
        return;
    // "OpenSSL Error[0]: error:0A000086:SSL routines::certificate verify failed": the reason is the last field.
    std::string_view reason = text;
    if (const size_t colon = reason.rfind(':'); colon != std::string_view::npos)
        reason.remove_prefix(colon + 1);
    while (!reason.empty() && reason.front() == ' ')
        reason.remove_prefix(1);
    // No libmosquitto call here: it logs with its own lock held; its thread ends by itself.
    if (self->handlers_.refused)
        self->handlers_.refused("TLS with the broker " + self->config_.host + ":" + std::to_string(self->config_.port) +
                                " failed: " + std::string(reason) + " (its certificate checked against " +
                                self->trustedCa() + "); not trying again");
}

void BrokerLink::onConnect(mosquitto *mosq, void *obj, int rc, int, const mqtt5__property *) {
    auto *self = static_cast<BrokerLink *>(obj);
    if (rc != 0) {
        const std::string line = "the broker " + self->config_.host + ":" + std::to_string(self->config_.port) +
                                 " refused the connection: " + mosquitto_reason_string(rc) + " (reason " +
                                 std::to_string(rc) + ")";
        // These reasons lie in the client's own settings and would come back on every attempt. For
        // others, such as a busy server, libmosquitto goes on trying.
        const bool final = rc == MQTT_RC_NOT_AUTHORIZED || rc == MQTT_RC_BAD_USERNAME_OR_PASSWORD ||
                           rc == MQTT_RC_CLIENTID_NOT_VALID || rc == MQTT_RC_BANNED ||
                           rc == MQTT_RC_BAD_AUTHENTICATION_METHOD || rc == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION;
        if (final) {
            // Retrying with the same credentials cannot succeed: end the network thread.
            self->stopping_ = true;
            mosquitto_disconnect(mosq);
            if (self->handlers_.refused)
                self->handlers_.refused(line);
        } else if (self->handlers_.log) {
            self->handlers_.log(line + "; trying again");
        }
        return;
    }
    self->listening_ = false;
    // Counted anew for each connection, because a clean session starts without subscriptions.
    // onSubscribe counts it down, and listening_ stays false until it reaches 0.
    self->unacknowledgedSubscriptions_ = static_cast<int>(self->subscriptions_.size());
    self->connected_ = true;
    if (self->handlers_.log)
        self->handlers_.log("connected to " + self->config_.host + ":" + std::to_string(self->config_.port));
    for (const std::string &topic : self->subscriptions_)
        if (const int sent = mosquitto_subscribe_v5(mosq, nullptr, topic.c_str(), 1, 0, nullptr);
            sent != MOSQ_ERR_SUCCESS && self->handlers_.log)
            self->handlers_.log("cannot subscribe to " + topic + ": " + errorText(sent));
    // Without topics no acknowledgement will come, so onSubscribe would never report the link as
    // listening.
    if (self->subscriptions_.empty())
        self->nowListening();
}

// A request sent before the broker has acknowledged our subscription would be
// lost: "online" is said only once the broker delivers requests to us.
void BrokerLink::onSubscribe(mosquitto *, void *obj, int, int count, const int *granted, const mqtt5__property *) {
    auto *self = static_cast<BrokerLink *>(obj);
    // In MQTT 5 codes from 0x80 up are refusals, such as 0x87 (135), not authorized; lower ones
    // are the QoS granted.
    for (int i = 0; i < count; ++i)
        if (granted[i] >= 0x80 && self->handlers_.log)
            self->handlers_.log("the broker refused the subscription to requests: " +
                                std::string(mosquitto_reason_string(granted[i])) + " (reason " +
                                std::to_string(granted[i]) + ")");
    // Each topic was subscribed by a call of its own, so two topics take the count from 2 to 1 to
    // 0. A refusal is an answer too and counts.
    if (--self->unacknowledgedSubscriptions_ == 0)
        self->nowListening();
}

void BrokerLink::nowListening() {
    // Set before the handler runs, so that listening() is already true inside it.
    listening_ = true;
    if (handlers_.connected)
        handlers_.connected();
}

void BrokerLink::onDisconnect(mosquitto *, void *obj, int rc, const mqtt5__property *) {
    auto *self = static_cast<BrokerLink *>(obj);
    // exchange tells a lost connection from one never made, and makes sure that each loss is
    // reported once: cycle tests the same flag in the same way, and only the side that finds it
    // true calls the handler.
    const bool was = self->connected_.exchange(false);
    self->listening_ = false;
    // After stop or a final refusal the end is expected: neither the log nor the disconnected
    // handler hears of it.
    if (self->stopping_)
        return;
    if (self->handlers_.log && !self->leaving_)
        self->handlers_.log(std::string(was ? "lost the broker " : "cannot reach the broker ") + self->config_.host + ":" +
                            std::to_string(self->config_.port) + ": " + errorText(rc) +
                            "; trying again");
    if (was && self->handlers_.disconnected)
        self->handlers_.disconnected();
}

// Everything is copied into a Message of our own, since m and props belong to libmosquitto and are
// valid only during the callback.
void BrokerLink::onMessage(mosquitto *, void *obj, const mosquitto_message *m, const mqtt5__property *props) {
    auto *self = static_cast<BrokerLink *>(obj);
    Message message;
    message.topic = m->topic;
    if (m->payloadlen > 0)
        message.payload.assign(static_cast<const char *>(m->payload), static_cast<size_t>(m->payloadlen));
    char *response = nullptr;
    // The read functions hand out allocated copies, which the caller has to free.
    if (mosquitto_property_read_string(props, MQTT_PROP_RESPONSE_TOPIC, &response, false)) {
        message.responseTopic = response;
        free(response);
    }
    void *data = nullptr;
    uint16_t length = 0;
    // A request without this property leaves the optional empty, and a reply that passes it to
    // publish then carries none either.
    if (mosquitto_property_read_binary(props, MQTT_PROP_CORRELATION_DATA, &data, &length, false)) {
        message.correlation.emplace(static_cast<const char *>(data), length);
        free(data);
    }
    if (self->handlers_.message)
        self->handlers_.message(std::move(message));
}

void BrokerLink::onPublish(mosquitto *, void *obj, int mid, int reason, const mqtt5__property *) {
    auto *self = static_cast<BrokerLink *>(obj);
    if (reason >= 0x80 && self->handlers_.log) // the broker took the message but will not pass it on
        self->handlers_.log("the broker refused message " + std::to_string(mid) + ": " + mosquitto_reason_string(reason));
    // Runs for refused messages as well: the broker has answered, so publishAndWait need not wait
    // longer and the acknowledged handler is told the id.
    if (mid == self->lastMid_)
        self->lastAcked_ = true;
    if (self->handlers_.acknowledged)
        self->handlers_.acknowledged(mid);
}

} // namespace zds4::gateway
