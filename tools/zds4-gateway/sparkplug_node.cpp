#include "sparkplug_node.h"

#include <chrono>

#include "sparkplug_payload.h"
#include "sparkplug_state.h"
#include "sparkplug_b.pb.h"

namespace zds4::gateway::sparkplug {
namespace {

constexpr const char *kNamespace = "spBv1.0";
constexpr const char *kRebirth = "Node Control/Rebirth";
constexpr int kDeathAckMs = 2000; // how long the NDEATH may wait for the broker before the node disconnects

// The node's own metrics, by alias (bdSeq goes by name: the NDEATH that carries it too is made in advance).
enum NodeAlias : uint64_t { kRebirthAlias = 1, kVersionAlias, kControllersAlias, kMeasurementsAlias, kCommandsAlias,
                            kRefusalsAlias };

std::vector<std::string> subscriptions(const EdgeNode &node, const Config &c) {
    std::vector<std::string> out{node.topic("NCMD"), node.topic("DCMD") + "/+"};
    // Subscribed before any birth: its retained message says whether the host is there.
    if (!c.primaryHost.empty())
        out.push_back(stateTopic(c.primaryHost));
    return out;
}

Config nodeConfig(const Config &c) {
    Config out = c;
    // Beside the JSON topics, a second connection: each has a last will of its own.
    if (c.json)
        out.clientId += "-sparkplug";
    return out;
}

wire::Metric &metric(wire::Payload &p, const char *name, uint64_t alias, DataType type, const Value &v, uint64_t ms) {
    wire::Metric &m = *p.add_metrics();
    if (name)
        m.set_name(name);
    if (alias)
        m.set_alias(alias);
    m.set_timestamp(ms);
    setValue(m, type, v);
    return m;
}

} // namespace

EdgeNode::EdgeNode(const Config &config, LogSink log, LogSink refused)
    : config_(nodeConfig(config)), log_(std::move(log)), refused_(std::move(refused)) {
    LinkHandlers h;
    h.connected = [this] { onConnected(); };
    h.disconnected = [this] { onDisconnected(); };
    h.message = [this](Message &&m) { onMessage(std::move(m)); };
    h.acknowledged = [this](int mid) { onAcknowledged(mid); };
    h.log = [this](const std::string &line) {
        if (log_)
            log_("Sparkplug: " + line);
    };
    h.refused = [this](const std::string &line) {
        if (refused_)
            refused_("Sparkplug: " + line);
    };
    const std::string death = topic("NDEATH");
    link_ = std::make_unique<BrokerLink>(config_, std::move(h), subscriptions(*this, config_), death, deathPayload());
    // The NDEATH is not retained: a host that connects later learns of the node from its next birth.
    if (link_->setWill(death, deathPayload(), false) != 0)
        throw ConfigError("zds4-gateway: the Sparkplug NDEATH cannot be set as the last will");
}

EdgeNode::~EdgeNode() { stop(0); }

std::string EdgeNode::topic(const char *type, const std::string &device) const {
    std::string t = std::string(kNamespace) + "/" + config_.sparkplugGroup + "/" + type + "/" + config_.nodeId;
    if (!device.empty())
        t += "/" + device;
    return t;
}

void EdgeNode::add(const std::string &serial, CommandSink commands) {
    Device d;
    d.commands = std::move(commands);
    d.position = devices_.size();
    devices_.emplace(serial, std::move(d));
}

void EdgeNode::start() { link_->start(); }

void EdgeNode::stop(int timeoutMs) {
    if (!link_)
        return;
    // An edge node that goes away on purpose says so; the will would only follow a lost connection.
    // One that is not born (it waits for its host, or its NDEATH went out already) has nothing to take back.
    bool born = false;
    {
        std::lock_guard state(mutex_);
        born = born_;
    }
    if (link_->connected() && born) {
        // Held while publishing, so that the acknowledgement cannot be looked at before its id is known.
        std::unique_lock lock(ackMutex_);
        int mid = 0;
        deathAcked_ = false;
        std::string payload;
        {
            std::lock_guard state(mutex_);
            payload = deathPayload();
        }
        const std::string death = topic("NDEATH");
        if (link_->publish({death, payload, 1, false}, &mid) == 0) {
            deathMid_ = mid;
            acked_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return deathAcked_; });
        }
    }
    link_->stop({}, {}, 0);
    link_.reset();
}

size_t EdgeNode::position(const std::string &serial) const {
    const auto it = devices_.find(serial);
    return it == devices_.end() ? 0 : it->second.position;
}

bool EdgeNode::connected() const { return link_ && link_->connected(); }

void EdgeNode::onAcknowledged(int mid) {
    std::lock_guard lock(ackMutex_);
    if (mid == deathMid_) {
        deathAcked_ = true;
        acked_.notify_all();
    }
}

std::string EdgeNode::deathPayload() const {
    wire::Payload p;
    wire::Metric &m = *p.add_metrics();
    m.set_name("bdSeq");
    setValue(m, DataType::Int64, static_cast<int64_t>(bdSeq_));
    return p.SerializeAsString();
}

bool EdgeNode::publishLocked(const std::string &t, wire::Payload &payload) {
    if (!link_ || !link_->connected())
        return false;
    payload.set_timestamp(nowMs());
    payload.set_seq(seq_);
    const std::string bytes = payload.SerializeAsString();
    if (link_->publish({t, bytes, 0, false}) != 0)
        return false;
    seq_ = (seq_ + 1) % 256;
    return true;
}

void EdgeNode::onConnected() {
    std::lock_guard lock(mutex_);
    ready_ = true;
    birthIfDueLocked();
}

void EdgeNode::birthIfDueLocked() {
    if (!ready_ || born_)
        return;
    const std::string &host = config_.primaryHost;
    if (waitsForHostLocked()) {
        if (!waitLogged_ && log_)
            log_("Sparkplug: waiting for the primary host " + host + " to be online (" + stateTopic(host) +
                 ") before the NBIRTH");
        waitLogged_ = true;
        return;
    }
    birthLocked();
    if (born_ && !host.empty() && log_)
        log_("Sparkplug: the primary host " + host + " is online: the node is born (NBIRTH with bdSeq " +
             std::to_string(bdSeq_) + ")");
}

void EdgeNode::onHostState(const std::string &payload) {
    const std::optional<HostState> state = parseHostState(payload);
    std::lock_guard lock(mutex_);
    const std::string &host = config_.primaryHost;
    if (!state) {
        if (!badStateLogged_ && log_)
            log_("Sparkplug: a STATE of the primary host " + host +
                 " that is no {\"online\": true|false, \"timestamp\": N} is ignored (said once; later ones are ignored silently)");
        badStateLogged_ = true;
        return;
    }
    // A host may repeat an old retained message: only one as new as the newest seen counts.
    if (lastStateMs_ && state->timestampMs < *lastStateMs_)
        return;
    lastStateMs_ = state->timestampMs;
    hostOnline_ = state->online;
    if (hostOnline_) {
        birthIfDueLocked();
        return;
    }
    if (!born_ || !ready_)
        return; // not born on this connection: nothing to take back
    if (log_)
        log_("Sparkplug: the primary host " + host + " is offline: NDEATH with bdSeq " + std::to_string(bdSeq_) +
             ", disconnecting, then waiting for the host again");
    // Nothing more goes out on this connection, not even a rebirth; the link sends the NDEATH last.
    born_ = false;
    ready_ = false;
    link_->reconnect(topic("NDEATH"), deathPayload(), kDeathAckMs);
}

void EdgeNode::birthLocked() {
    seq_ = 0;
    born_ = false;
    for (auto &[serial, d] : devices_)
        d.announced = false;
    const uint64_t ms = nowMs();
    wire::Payload p;
    metric(p, "bdSeq", 0, DataType::Int64, static_cast<int64_t>(bdSeq_), ms);
    metric(p, kRebirth, kRebirthAlias, DataType::Boolean, false, ms);
    metric(p, "Gateway/Version", kVersionAlias, DataType::String, std::string("zds4-gateway " ZDS4_GATEWAY_VERSION), ms);
    metric(p, "Gateway/Controllers", kControllersAlias, DataType::UInt32, static_cast<int64_t>(devices_.size()), ms);
    metric(p, "Gateway/Measurements", kMeasurementsAlias, DataType::UInt64, static_cast<int64_t>(counters_.measurements), ms);
    metric(p, "Gateway/Commands", kCommandsAlias, DataType::UInt64, static_cast<int64_t>(counters_.commands), ms);
    metric(p, "Gateway/Refusals", kRefusalsAlias, DataType::UInt64, static_cast<int64_t>(counters_.refusals), ms);
    if (!publishLocked(topic("NBIRTH"), p))
        return;
    born_ = true;
    published_ = counters_;
    for (auto &[serial, d] : devices_)
        if (d.alive)
            deviceBirthLocked(serial, d);
}

void EdgeNode::deviceBirthLocked(const std::string &serial, Device &d) {
    const std::vector<MetricEntry> &table = deviceMetrics();
    wire::Payload p;
    for (size_t i = 0; i < table.size() && i < d.readings.size(); ++i) {
        wire::Metric &m = metric(p, table[i].name.c_str(), alias(d.position, i), table[i].type, d.readings[i].value,
                                 d.readings[i].timestampMs);
        describe(m, table[i]);
    }
    d.announced = publishLocked(topic("DBIRTH", serial), p);
}

void EdgeNode::onDisconnected() {
    std::lock_guard lock(mutex_);
    born_ = false;
    ready_ = false;
    // The next connection learns afresh whether the host is there (its retained STATE).
    hostOnline_ = false;
    waitLogged_ = false;
    // The next connection is a new session: a new bdSeq, in its will and its NBIRTH alike.
    bdSeq_ = (bdSeq_ + 1) % 256;
    if (link_->setWill(topic("NDEATH"), deathPayload(), false) != 0 && log_)
        log_("Sparkplug: the NDEATH with bdSeq " + std::to_string(bdSeq_) + " cannot be set as the last will");
}

void EdgeNode::deviceBorn(const std::string &serial, const std::vector<Reading> &readings) {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(serial);
    if (it == devices_.end())
        return;
    Device &d = it->second;
    d.alive = true;
    d.readings = readings;
    if (born_)
        deviceBirthLocked(serial, d);
}

void EdgeNode::deviceData(const std::string &serial, const std::vector<std::pair<size_t, Reading>> &changed) {
    if (changed.empty())
        return;
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(serial);
    if (it == devices_.end() || !it->second.alive)
        return;
    Device &d = it->second;
    const std::vector<MetricEntry> &table = deviceMetrics();
    wire::Payload p;
    for (const auto &[i, r] : changed) {
        if (i >= d.readings.size())
            continue;
        d.readings[i] = r;
        metric(p, nullptr, alias(d.position, i), table[i].type, r.value, r.timestampMs);
    }
    if (born_ && d.announced)
        publishLocked(topic("DDATA", serial), p);
}

void EdgeNode::deviceDied(const std::string &serial, const std::string &why) {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(serial);
    if (it == devices_.end() || !it->second.alive)
        return;
    if (log_)
        log_("Sparkplug: " + serial + " does not answer (DDEATH): " + why);
    Device &d = it->second;
    d.alive = false;
    if (born_ && d.announced) {
        wire::Payload p;
        publishLocked(topic("DDEATH", serial), p);
    }
    d.announced = false;
}

void EdgeNode::count(const NodeCounters &more) {
    std::lock_guard lock(mutex_);
    counters_.measurements += more.measurements;
    counters_.commands += more.commands;
    counters_.refusals += more.refusals;
}

void EdgeNode::publishCounters() {
    std::lock_guard lock(mutex_);
    if (!born_)
        return;
    const uint64_t ms = nowMs();
    wire::Payload p;
    const auto changed = [&](uint64_t now, uint64_t before, uint64_t alias) {
        if (now != before)
            metric(p, nullptr, alias, DataType::UInt64, static_cast<int64_t>(now), ms);
    };
    changed(counters_.measurements, published_.measurements, kMeasurementsAlias);
    changed(counters_.commands, published_.commands, kCommandsAlias);
    changed(counters_.refusals, published_.refusals, kRefusalsAlias);
    if (p.metrics_size() > 0 && publishLocked(topic("NDATA"), p))
        published_ = counters_;
}

void EdgeNode::onMessage(Message &&m) {
    if (!config_.primaryHost.empty() && m.topic == stateTopic(config_.primaryHost)) {
        onHostState(m.payload);
        return;
    }
    if (m.topic == topic("NCMD")) {
        onCommand(m.payload);
        return;
    }
    const std::string head = topic("DCMD") + "/";
    if (m.topic.rfind(head, 0) != 0)
        return;
    const std::string serial = m.topic.substr(head.size());
    const auto it = devices_.find(serial); // the map's shape never changes after start
    if (it == devices_.end()) {
        if (log_)
            log_("Sparkplug: a DCMD for " + serial + ", which this node does not serve, is ignored");
        return;
    }
    {
        // A device not born on this connection (the node waits for its host, or the controller does not
        // answer) takes no command: its answer could not go out, and no host has seen its metrics.
        std::lock_guard lock(mutex_);
        if (!born_ || !it->second.announced)
            return;
    }
    it->second.commands(std::move(m.payload));
}

void EdgeNode::onCommand(const std::string &payload) {
    wire::Payload p;
    if (!p.ParseFromString(payload)) {
        if (log_)
            log_("Sparkplug: an NCMD that is no Sparkplug B payload is ignored");
        return;
    }
    for (const wire::Metric &m : p.metrics()) {
        const bool rebirth = m.name() == kRebirth || (!m.has_name() && m.alias() == kRebirthAlias);
        if (rebirth && m.value_case() == wire::Metric::kBooleanValue && m.boolean_value()) {
            std::lock_guard lock(mutex_);
            if (ready_ && !waitsForHostLocked())
                birthLocked();
            else if (log_)
                log_("Sparkplug: a rebirth asked for while the node is not born is left to its birth");
        } else if (rebirth && log_) {
            log_("Sparkplug: an NCMD rebirth that is not the boolean true asks for nothing; ignored");
        } else if (log_) {
            log_("Sparkplug: the NCMD metric " + (m.has_name() ? m.name() : "alias " + std::to_string(m.alias())) +
                 " is not one this node takes; ignored");
        }
    }
}

} // namespace zds4::gateway::sparkplug
