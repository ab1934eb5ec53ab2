// A dashboard's or historian's side of the broker for the tests: an MQTT 5
// client that keeps what arrives and asks requests with a response topic and
// correlation data. Every wait is bounded.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <mosquitto.h>
#include <mqtt_protocol.h>

namespace zds4::test {

struct Received {
    std::string topic;
    std::string payload;
    bool retained = false;
    // Unset when the message carried no correlation data, so such a message never matches a
    // request.
    std::optional<std::string> correlation;
    int64_t arrivedUs = 0; // system clock
};

// Works on two threads: the library's network thread runs the callbacks, which update the state
// under mutex_ and signal changed_, while the test's thread sends and then waits for that state to
// change. Construction connects and waits for the broker's answer, so check ok() before using
// anything else.
class Subscriber {
public:
    // How long a connection or a subscription may take: generous, for a machine
    // shared with other work, where a fixed short wait fails at random.
    static constexpr int kSetUpMs = 30000;

    // persistent: the broker keeps the session (and messages for it) for an hour while this client is away.
    Subscriber(int port, const std::string &id, bool persistent = false, const std::string &user = {},
               const std::string &password = {}) {
        mosquitto_lib_init();
        // Passes this as the self of every callback, so the object must stay at its address; a
        // client that is not persistent asks for a clean session.
        mosq_ = mosquitto_new(id.c_str(), !persistent, this);
        if (!user.empty())
            mosquitto_username_pw_set(mosq_, user.c_str(), password.c_str());
        // Must precede the connect, since the properties used here exist only in MQTT 5.
        mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        // Equal minimum and maximum keep the reconnect delay at one second, without back-off.
        mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
        mosquitto_connect_v5_callback_set(mosq_, [](mosquitto *, void *self, int rc, int, const mosquitto_property *) {
            auto *s = static_cast<Subscriber *>(self);
            std::lock_guard lock(s->mutex_);
            s->connected_ = rc == 0;
            // Counts every connect result, a refusal too, which is why waitConnections also asks
            // for connected_.
            ++s->connections_;
            s->changed_.notify_all();
        });
        mosquitto_disconnect_v5_callback_set(mosq_, [](mosquitto *, void *self, int, const mosquitto_property *) {
            auto *s = static_cast<Subscriber *>(self);
            std::lock_guard lock(s->mutex_);
            // Nothing is signalled here because no wait in this class ends on a lost connection.
            s->connected_ = false;
        });
        mosquitto_subscribe_v5_callback_set(mosq_, [](mosquitto *, void *self, int, int, const int *, const mosquitto_property *) {
            auto *s = static_cast<Subscriber *>(self);
            std::lock_guard lock(s->mutex_);
            ++s->subscribed_;
            s->changed_.notify_all();
        });
        mosquitto_message_v5_callback_set(mosq_, [](mosquitto *, void *self, const mosquitto_message *m, const mosquitto_property *p) {
            auto *s = static_cast<Subscriber *>(self);
            // Copies topic and payload, as the library frees the message after the callback
            // returns.
            Received r{m->topic, std::string(static_cast<const char *>(m->payload), static_cast<size_t>(m->payloadlen)), m->retain,
                       std::nullopt, std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::system_clock::now().time_since_epoch()).count()};
            void *data = nullptr;
            uint16_t length = 0;
            // The library allocates this copy of the data, so it has to be freed here.
            if (mosquitto_property_read_binary(p, MQTT_PROP_CORRELATION_DATA, &data, &length, false)) {
                r.correlation.emplace(static_cast<const char *>(data), length);
                free(data);
            }
            // Called without the lock, so the handler may call count() or messages(). It must not
            // call subscribe() or request(): they wait for callbacks that run on this very thread.
            if (s->onMessage)
                s->onMessage(r);
            std::lock_guard lock(s->mutex_);
            if (s->keep)
                s->messages_.push_back(std::move(r));
            // Rises even when keep is off, so waitForCount still works then.
            ++s->count_;
            s->changed_.notify_all();
        });
        mosquitto_property *props = nullptr;
        // In seconds. Without this property an MQTT 5 session ends with its connection, whatever
        // was asked of mosquitto_new.
        if (persistent)
            mosquitto_property_add_int32(&props, MQTT_PROP_SESSION_EXPIRY_INTERVAL, 3600);
        // A failed connect skips the loop start, so no network thread is left behind.
        ok_ = mosquitto_connect_bind_v5(mosq_, "127.0.0.1", port, 30, nullptr, props) == MOSQ_ERR_SUCCESS &&
              mosquitto_loop_start(mosq_) == MOSQ_ERR_SUCCESS;
        mosquitto_property_free_all(&props);
        // Success so far means only that the connect request went out; the broker's acceptance
        // comes through the connect callback.
        ok_ = ok_ && waitState([this] { return connected_; }, kSetUpMs);
    }
    // The order matters: the disconnect lets the network loop finish, the unforced stop joins its
    // thread, and only then can the client be destroyed without a callback still using it.
    ~Subscriber() {
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, false);
        mosquitto_destroy(mosq_);
    }
    Subscriber(const Subscriber &) = delete;
    Subscriber &operator=(const Subscriber &) = delete;

    bool ok() const { return ok_; }

    // True means the broker acknowledged the request; the granted codes are not looked at. Call it
    // from one thread at a time, because any acknowledgement ends the wait.
    bool subscribe(const std::string &pattern, int qos = 1) {
        int before;
        {
            std::lock_guard lock(mutex_);
            // Read before sending, so an acknowledgement that beats the wait still counts: with 2
            // seen so far, the wait ends at 3.
            before = subscribed_;
        }
        return mosquitto_subscribe_v5(mosq_, nullptr, pattern.c_str(), qos, 0, nullptr) == MOSQ_ERR_SUCCESS &&
               waitState([&] { return subscribed_ > before; }, kSetUpMs);
    }

    // Waits (at most timeoutMs) until pred holds for the messages kept so far; pred runs with the
    // lock held, so it must not call the other members.
    bool waitUntil(const std::function<bool(const std::vector<Received> &)> &pred, int timeoutMs) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pred(messages_); });
    }
    // n is a total since construction, not a number of further messages.
    bool waitForCount(uint64_t n, int timeoutMs) {
        return waitState([&] { return count_ >= n; }, timeoutMs);
    }
    // The first connection counts as well, so n = 2 waits for one reconnect.
    bool waitConnections(int n, int timeoutMs) {
        return waitState([&] { return connected_ && connections_ >= n; }, timeoutMs);
    }

    // An empty topic selects every kept message. The result is a copy, which the caller can walk
    // while more arrive.
    std::vector<Received> messages(const std::string &topic = {}) {
        std::lock_guard lock(mutex_);
        std::vector<Received> out;
        for (const Received &r : messages_)
            if (topic.empty() || r.topic == topic)
                out.push_back(r);
        return out;
    }
    uint64_t count() {
        std::lock_guard lock(mutex_);
        return count_;
    }

    // Publishes payload on topic as an MQTT 5 request; returns the reply, or nothing after timeoutMs.
    std::optional<Received> request(const std::string &topic, const std::string &payload, int timeoutMs = kSetUpMs) {
        // Ids run c1, c2 and so on, so a late reply to a request that timed out is not taken for
        // the answer to the next.
        const std::string correlation = "c" + std::to_string(++requests_);
        // The object's address gives clients in one process separate reply topics, and keeps one
        // client's the same for all its requests.
        const std::string responseTopic = "test/replies/" + std::to_string(reinterpret_cast<uintptr_t>(this));
        if (!subscribed(responseTopic) && !subscribe(responseTopic))
            return std::nullopt;
        mosquitto_property *props = nullptr;
        mosquitto_property_add_string(&props, MQTT_PROP_RESPONSE_TOPIC, responseTopic.c_str());
        mosquitto_property_add_binary(&props, MQTT_PROP_CORRELATION_DATA, correlation.data(),
                                      static_cast<uint16_t>(correlation.size()));
        const int rc = mosquitto_publish_v5(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                                            1, false, props);
        // Publishing does not take over the list, so it is freed whether or not the call
        // succeeded.
        mosquitto_property_free_all(&props);
        if (rc != MOSQ_ERR_SUCCESS)
            return std::nullopt;
        std::optional<Received> reply;
        // Searches the kept messages, so keep must be on. The reply also stays in messages() and
        // in count().
        waitState([&] {
            for (const Received &r : messages_)
                if (r.topic == responseTopic && r.correlation == correlation)
                    reply = r;
            return reply.has_value();
        }, timeoutMs);
        return reply;
    }

    // Returns the library's result code; success means the message was accepted for sending, not
    // that it was delivered.
    int publish(const std::string &topic, const std::string &payload, int qos = 0, const std::string &responseTopic = {},
                bool retain = false) {
        mosquitto_property *props = nullptr;
        if (!responseTopic.empty())
            mosquitto_property_add_string(&props, MQTT_PROP_RESPONSE_TOPIC, responseTopic.c_str());
        const int rc = mosquitto_publish_v5(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                            payload.data(), qos, retain, props);
        mosquitto_property_free_all(&props);
        return rc;
    }

    // The network thread reads this and keep without synchronisation, so set them before messages
    // can arrive.
    std::function<void(const Received &)> onMessage; // runs on the network thread, before the message is kept
    bool keep = true;                                // keep every message (the benchmark only counts)

private:
    // The predicate runs under the lock, first at once and then after each signal, so an event
    // that came before the call is not missed.
    bool waitState(const std::function<bool()> &pred, int timeoutMs) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
    }

    // Not a plain query: a new topic is recorded on the way, so later requests find it and do not
    // subscribe again.
    bool subscribed(const std::string &topic) {
        for (const std::string &t : replyTopics_)
            if (t == topic)
                return true;
        replyTopics_.push_back(topic);
        return false;
    }

    mosquitto *mosq_ = nullptr;
    bool ok_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool connected_ = false;
    int connections_ = 0;
    int subscribed_ = 0;
    uint64_t count_ = 0;
    std::vector<Received> messages_;
    std::vector<std::string> replyTopics_;
    // Atomic, so requests from several threads get different ids.
    std::atomic<int> requests_{0};
};

} // namespace zds4::test
