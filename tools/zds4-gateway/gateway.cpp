/*
 * Ties the PC's controllers to the MQTT broker and keeps the status topic current. start() builds
 * the links and controllers, then starts the controllers, the connections and a status thread;
 * stop() ends them in an order that leaves "offline" as the last status. Requests come in through
 * onMessage() and are posted to the controller their topic names. Points go out through queue_,
 * which pump() empties after a new chunk, an acknowledgement or a reconnect. errors_ and refused_
 * are shared between threads under stateMutex_.
 */
#include "gateway.h"

#include <chrono>

#include "errors.h"
#include "payloads.h"
#include "request_limits.h"
#include "sparkplug_device.h"
#include "sparkplug_node.h"
#include "zds4_facts/no_controller.h"

namespace zds4::gateway {
namespace {

// With sixteen messages out, the seventeenth waits in queue_ until the broker acknowledges one of
// them.
constexpr size_t kPointWindow = 16;        // point messages in flight, unacknowledged
constexpr auto kStatusPeriod = std::chrono::seconds(10);

// A configured list is taken as it stands, without a search. The search may throw cli::Failure,
// which start() catches.
std::vector<std::string> serials(const Config &c) {
    if (!c.devices.empty())
        return c.devices;
    std::vector<std::string> out;
    for (const cli::DeviceEntry &d : cli::listDevices())
        out.push_back(d.serial);
    return out;
}

} // namespace

// queue_ reads the member config_, which is declared and so initialised before it; the parameter
// has been moved from by then.
Gateway::Gateway(Config config, LogSink log)
    : config_(std::move(config)), log_(std::move(log)), queue_(config_.queuePoints, kPointWindow) {}

Gateway::~Gateway() { stop(); }

void Gateway::log(const std::string &line) const {
    if (log_)
        log_(line);
}

void Gateway::start() {
    LinkHandlers h;
    h.connected = [this] { onConnected(); };
    h.message = [this](Message &&m) { onMessage(std::move(m)); };
    h.acknowledged = [this](int mid) {
        // The acknowledgement frees a place in the window, so the next waiting chunk is sent at
        // once.
        queue_.acknowledged(mid);
        pump();
    };
    h.log = [this](const std::string &line) { log(line); };
    h.refused = [this](const std::string &line) {
        {
            // Written from a link's callback while the main thread polls refused(), hence the
            // lock.
            std::lock_guard lock(stateMutex_);
            refused_ = line;
        }
        log(line);
    };
    // Must come before the JSON link is built, because that moves h away and the node needs its
    // log and refused handlers.
    if (!config_.sparkplugGroup.empty())
        node_ = std::make_unique<sparkplug::EdgeNode>(config_, h.log, h.refused);
    if (config_.json)
        link_ = std::make_unique<BrokerLink>(config_, std::move(h), std::vector<std::string>{config_.root + "/+/request"},
                                             statusTopic(), willPayload());
    std::vector<std::string> list;
    try {
        list = serials(config_);
    } catch (const cli::Failure &e) {
        std::lock_guard lock(stateMutex_);
        // "*" stands for no single controller. statusPayload() finds no such serial in bySerial_
        // and lists the text under the general "errors"; the entry also keeps the no-controller
        // hint below from being logged.
        errors_["*"] = e.what();
        log(e.what());
    }
    for (const std::string &serial : list) {
        try {
            // The cast is needed because Outlet is a private base: make_unique could not do the
            // conversion itself.
            controllers_.push_back(std::make_unique<Controller>(config_, static_cast<Outlet &>(*this), serial));
            // A borrowed pointer. controllers_ owns the object on the heap, so the address holds
            // when the vector grows.
            bySerial_[serial] = controllers_.back().get();
        } catch (const cli::Failure &e) {
            std::lock_guard lock(stateMutex_);
            errors_[serial] = e.what();
            log(e.what());
        }
    }
    if (node_)
        for (auto &c : controllers_) {
            if (!isSparkplugId(c->serial())) {
                log("Sparkplug: " + c->serial() + " is no device id (it holds /, + or #); it is served on the JSON topics only");
                continue;
            }
            agents_.push_back(std::make_unique<sparkplug::DeviceAgent>(c->serial(), *node_, *c));
            // The command callback keeps this reference. It stays valid while agents_ grows, since
            // the vector moves only the owning pointers.
            sparkplug::DeviceAgent &agent = *agents_.back();
            node_->add(c->serial(), [&agent](std::string payload) { agent.command(std::move(payload)); });
            c->attach(agent);
        }
    log("serving " + std::to_string(controllers_.size()) + " controller(s); " + describe(config_));
    if (controllers_.empty() && errors_.empty())
        log(facts::noControllerHint()); // where it looked, and what to try

    // Nothing below adds to controllers_ or bySerial_. They must be complete here, because
    // callbacks and the status thread read them from now on.
    for (auto &c : controllers_)
        c->start();
    if (link_)
        link_->start();
    if (node_)
        node_->start();
    statusThread_ = std::thread([this] {
        std::unique_lock lock(statusMutex_);
        // A timeout with stopping_ still false gives false and runs one round; stopping_ gives
        // true and ends the loop without waiting out the ten seconds.
        while (!statusWake_.wait_for(lock, kStatusPeriod, [this] { return stopping_; })) {
            // Publishing runs without the lock, so stop() can set stopping_ in the meantime.
            lock.unlock();
            publishStatus();
            if (node_)
                node_->publishCounters();
            lock.lock();
        }
    });
}

void Gateway::stop() {
    {
        std::lock_guard lock(statusMutex_);
        // A second call, such as the destructor's after an explicit stop(), returns here.
        if (stopping_)
            return;
        stopping_ = true;
    }
    statusWake_.notify_all();
    // The thread is joined before the offline status goes out; otherwise a late round could put a
    // retained "online" over it.
    if (statusThread_.joinable())
        statusThread_.join();
    // Controllers stop while link_ is still up, as they publish through it.
    for (auto &c : controllers_)
        c->stop();
    if (link_)
        link_->stop(statusTopic(), statusPayload("offline"), 2000);
    if (node_)
        node_->stop();
    const uint64_t left = queue_.pointsHeld();
    if (left)
        log(std::to_string(left) + " buffered points were not acknowledged by the broker at stop");
}

std::optional<std::string> Gateway::refused() const {
    std::lock_guard lock(stateMutex_);
    return refused_;
}

// The counters are read one after another while the controllers run, so the sums are no snapshot
// of a single moment.
Stats Gateway::stats() const {
    Stats s;
    for (const auto &c : controllers_) {
        s.measurements += c->measurements();
        s.dropped += c->dropped();
    }
    s.pointsHeld = queue_.pointsHeld();
    return s;
}

// A link that is not configured does not count against the result, but with neither configured the
// answer is false.
bool Gateway::connected() const {
    return (link_ || node_) && (!link_ || link_->connected()) && (!node_ || node_->connected());
}

bool Gateway::listening() const { return connected() && (!link_ || link_->listening()); }

bool Gateway::publishLive(const std::string &topic, const std::string &payload) {
    // Live values are worth nothing late: while the broker is away they are counted and dropped.
    return link_->connected() && link_->publish({topic, payload, 0, false}) == 0;
}

// The response topic named in the request wins over the default one, and the request's correlation
// data goes back with the reply so that the asker can match them.
void Gateway::reply(const Message &request, const std::string &topic, const std::string &payload) {
    const std::string &to = request.responseTopic.empty() ? topic : request.responseTopic;
    if (const int rc = link_->publish({to, payload, 1, false, &request.correlation}); rc != 0)
        log("a reply on " + to + " was lost: " + BrokerLink::whyNotPublished(rc, to));
}

// True means the chunks were taken into the queue, not that they were sent; false means that none
// was taken.
bool Gateway::queuePoints(std::vector<Chunk> chunks) {
    if (!queue_.enqueue(std::move(chunks)))
        return false;
    pump();
    return true;
}

void Gateway::pump() {
    // While the link is down this returns false and the chunk goes back to the front of the queue,
    // to be tried again at the next pump().
    queue_.pump([this](const Chunk &c, int *mid) {
        return link_->connected() && link_->publish({c.topic, c.payload, 1, false}, mid) == 0;
    });
}

void Gateway::controllerState(const std::string &serial, const std::string &error) {
    {
        // The lock ends before publishStatus(), because statusPayload() takes the same mutex,
        // which cannot be locked twice by one thread.
        std::lock_guard lock(stateMutex_);
        if (error.empty())
            errors_.erase(serial);
        else
            errors_[serial] = error;
    }
    if (!error.empty())
        log(serial + ": " + error);
    publishStatus();
}

void Gateway::onConnected() {
    // Replaces the retained "offline" that the last will may have left on the status topic.
    publishStatus();
    pump();
}

void Gateway::onMessage(Message &&m) {
    // <root>/<serial>/request
    const std::string head = config_.root + "/";
    std::string serial;
    // With root "lab", "lab/123/request" gives the serial "123". A topic that does not begin with
    // the root leaves it empty.
    if (m.topic.rfind(head, 0) == 0) {
        serial = m.topic.substr(head.size());
        serial = serial.substr(0, serial.find('/'));
    }
    const auto it = bySerial_.find(serial);
    // Refused here, so that a controller's waiting requests never hold payloads of megabytes.
    if (m.payload.size() > kMaxRequestBytes) {
        // oversized() tests the same limit first, so it has a reason here and may be dereferenced.
        reply(m, head + serial + "/response", errorReply("zds4-gateway: " + *oversized(m.payload)));
        return;
    }
    if (it == bySerial_.end()) {
        reply(m, head + serial + "/response", errorReply("zds4-gateway: no controller " + serial + " on this gateway"));
        return;
    }
    it->second->post(std::move(m));
}

std::string Gateway::willPayload() const {
    return serialize({{"state", "offline"}, {"client_id", config_.clientId}, {"reason", "connection lost"}});
}

std::string Gateway::statusPayload(const char *state) const {
    nlohmann::json devices = nlohmann::json::array();
    // Taken here, so a caller must not hold stateMutex_.
    std::lock_guard lock(stateMutex_);
    for (const auto &c : controllers_) {
        nlohmann::json d = {{"serial", c->serial()}, {"topic", config_.root + "/" + c->serial() + "/"}};
        const auto e = errors_.find(c->serial());
        d["state"] = e == errors_.end() ? "ok" : "error";
        if (e != errors_.end())
            d["error"] = e->second;
        devices.push_back(std::move(d));
    }
    nlohmann::json errors = nlohmann::json::array();
    // A failure of an open controller is already in its device entry; what remains are serials
    // that did not open and the "*" entry.
    for (const auto &[serial, text] : errors_)
        if (!bySerial_.count(serial))
            errors.push_back(text);
    nlohmann::json status = {{"state", state}, {"client_id", config_.clientId}, {"devices", std::move(devices)},
                             {"errors", std::move(errors)}};
    // Compares the text, not the pointers. Only the online status carries counters and a time.
    if (std::string(state) == "online") {
        uint64_t measurements = 0, dropped = 0;
        for (const auto &c : controllers_) {
            measurements += c->measurements();
            dropped += c->dropped();
        }
        status["measurements"] = measurements;
        status["dropped_measurements"] = dropped;
        status["queued_points"] = queue_.pointsHeld();
        status["time"] = isoTime(nowMicros());
    }
    return serialize(status);
}

void Gateway::publishStatus() {
    // Retained, so that a subscriber who comes later gets the latest status at once.
    if (link_ && link_->connected())
        link_->publish({statusTopic(), statusPayload("online"), 1, true});
}

} // namespace zds4::gateway
