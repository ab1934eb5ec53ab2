/*
 * Keeps the last reading of each metric and turns differences from it into messages for the edge
 * node. The measuring callbacks, answered(), sweep() and carryOut() pass new readings to note(),
 * which stores and queues them, and flush() hands the queue over as one batch. work() is one turn:
 * a birth when due, then the waiting commands, then a slice of the sweep. A silent failure on any
 * of these paths ends in died(), which drops the queue and schedules a new birth. The network
 * thread only appends to commands_, under mutex_.
 */
#include "sparkplug_device.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "sparkplug_node.h"
#include "sparkplug_payload.h"
#include "sparkplug_b.pb.h"

namespace zds4::gateway::sparkplug {
namespace {

constexpr size_t kMaxWaitingCommands = 64;
constexpr size_t kSweepBatch = 4;          // settings read per turn
constexpr int64_t kSweepPeriodUs = 200000; // so about 20 a second: every setting within ten seconds
constexpr int64_t kBirthRetryUs = 1000000; // while the controller does not answer

// Monotonic, so that a change of the wall clock neither stalls nor rushes the birth and sweep
// schedules.
int64_t steadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

DeviceAgent::DeviceAgent(const std::string &serial, EdgeNode &node, Controller &controller)
    : serial_(serial), node_(node), controller_(controller), readings_(deviceMetrics().size()) {}

void DeviceAgent::command(std::string payload) {
    {
        std::lock_guard lock(mutex_);
        if (commands_.size() >= kMaxWaitingCommands)
            return; // a host that floods the node loses the excess, as a QoS 0 sender expects
        commands_.push_back(std::move(payload));
    }
    // Woken after the lock is released, so that the controller's thread does not run straight into
    // a held mutex.
    controller_.wake();
}

// Only values are compared, not timestamps: an unchanged value keeps the time at which it was
// first seen.
bool DeviceAgent::note(size_t metric, Reading r, bool always) {
    if (!always && readings_[metric].value == r.value)
        return false;
    // The copy has to come before the move below, which empties r.
    readings_[metric] = r;
    changed_.emplace_back(metric, std::move(r));
    return true;
}

// The queue is emptied even when the node cannot publish: while the device is alive there,
// deviceData() stores the readings, and the next DBIRTH carries them.
void DeviceAgent::flush() {
    if (!changed_.empty())
        node_.deviceData(serial_, changed_);
    changed_.clear();
}

// Also runs when a birth attempt fails on a device already dead; the node is then not told again,
// but the retry moves on by another second. The queue can go because a birth reads everything
// anew.
void DeviceAgent::died(const std::string &why) {
    changed_.clear();
    if (alive_)
        node_.deviceDied(serial_, why);
    alive_ = false;
    needsBirth_ = true;
    nextBirthUs_ = steadyMicros() + kBirthRetryUs;
}

void DeviceAgent::measured(const cli::CallValue &outAll, int64_t micros) {
    // These values are dropped, as birth() reads the measured values itself. A zero birth time
    // ends the retry wait at once.
    if (!alive_) {
        // It answers again: a new birth on the next turn.
        nextBirthUs_ = 0;
        controller_.wake();
        return;
    }
    const uint64_t ms = static_cast<uint64_t>(micros / 1000);
    size_t values = 0;
    // note() stands first in the condition because it also stores the reading. If an output's
    // value, High and Go all change, three readings are queued but values grows by one.
    for (auto &[metric, value] : measuredValues(outAll))
        if (note(metric, {std::move(value), ms}) && deviceMetrics()[metric].role == Role::Measure)
            ++values;
    NodeCounters c;
    c.measurements = values;
    node_.count(c);
    flush();
}

// A refusal leaves the device alive with its last readings; only silence is a death.
void DeviceAgent::measureFailed(const cli::Failure &failure) {
    if (silent(failure))
        died(failure.what());
}

void DeviceAgent::answered(const std::string &reply) {
    // What a JSON get read or set wrote is the controller's value now: no need to wait for the sweep.
    const nlohmann::json r = nlohmann::json::parse(reply, nullptr, false);
    // is_object() has to be tested before value(), which throws on anything else. Text that does
    // not parse becomes a discarded value and fails here too.
    if (!alive_ || !r.is_object() || r.value("ok", false) != true || !r.contains("function") || !r.contains("value") ||
        !r["function"].is_string() || !r["value"].is_number())
        return;
    const cli::FunctionInfo *f = cli::findFunction(r["function"].get<std::string>());
    if (!f || f->engine == cli::Engine::Dual)
        return;
    const nlohmann::json index = r.contains("head") ? r["head"] : r.contains("out") ? r["out"] : nlohmann::json(0);
    const std::optional<size_t> at = index.is_number_unsigned() ? settingMetric(*f, index.get<uint32_t>()) : std::nullopt;
    if (!at || !deviceMetrics()[*at].readable())
        return;
    Value v;
    // The alternative must match what readSetting() yields for this engine: note() would take an
    // int64_t 5 and a double 5.0 as different and publish a change that is none.
    if (f->engine == cli::Engine::Real)
        v = r["value"].get<double>();
    else
        v = r["value"].get<int64_t>();
    note(*at, {std::move(v), nowMs()});
    flush();
}

// Returns the microseconds until something is due again. The birth comes first because notes and
// commands need a device the node knows as alive.
int64_t DeviceAgent::work(const cli::Device &device) {
    if (needsBirth_) {
        const int64_t now = steadyMicros();
        if (now < nextBirthUs_)
            return nextBirthUs_ - now;
        birth(device);
        // birth() reports failure only by leaving needsBirth_ set.
        if (needsBirth_) {
            // Commands for a controller that does not answer are not kept for later: the host saw its DDEATH.
            std::lock_guard lock(mutex_);
            commands_.clear();
            return kBirthRetryUs;
        }
    }
    for (;;) {
        std::string payload;
        {
            // Held just for the pop, so that command() can add to the queue during the slow calls
            // to the controller; what it adds is still carried out in this turn.
            std::lock_guard lock(mutex_);
            if (commands_.empty())
                break;
            payload = std::move(commands_.front());
            commands_.pop_front();
        }
        carryOut(device, payload);
        // Commands still queued wait for the next birth attempt, which is followed by their
        // execution or, if it fails, by their removal.
        if (!alive_)
            return kBirthRetryUs;
    }
    const int64_t now = steadyMicros();
    if (now >= nextSweepUs_) {
        sweep(device);
        nextSweepUs_ = now + kSweepPeriodUs;
    }
    // Counted from the start of the sweep: one that took 50 ms leaves 150 ms to wait, and one
    // longer than the period leaves none.
    return std::max<int64_t>(nextSweepUs_ - steadyMicros(), 0);
}

// The inner handlers let refusals pass and rethrow silence to the outer one, so the node gets a
// full set of readings or none.
void DeviceAgent::birth(const cli::Device &device) {
    const std::vector<MetricEntry> &table = deviceMetrics();
    const uint64_t ms = nowMs();
    try {
        for (size_t i = 0; i < table.size(); ++i) {
            Value v;
            if (table[i].readable()) {
                try {
                    v = readSetting(device, table[i]);
                } catch (const cli::Failure &f) {
                    if (silent(f))
                        throw;
                    // Refused by this controller: null in the birth, as a value it has none of.
                }
            } else if (table[i].role == Role::Refusal) {
                // Empty text rather than null, which also removes a refusal from before the death.
                v = std::string();
            }
            readings_[i] = {std::move(v), ms};
        }
        // The measured values too, so that a host has every value from the birth on.
        try {
            const cli::CallValue outAll = cli::readSetting(device, *cli::findFunction("GetOutAll"), 0);
            for (auto &[metric, value] : measuredValues(outAll))
                readings_[metric] = {std::move(value), ms};
        } catch (const cli::Failure &f) {
            // After a mere refusal the birth goes on, with the measured metrics at the null the
            // loop above gave them.
            if (silent(f))
                throw;
        }
    } catch (const cli::Failure &f) {
        died(f.what());
        return;
    }
    changed_.clear();
    alive_ = true;
    needsBirth_ = false;
    node_.deviceBorn(serial_, readings_);
}

// sweepAt_ carries the place over to the next turn. In a table of 10 readable entries, a start at
// 8 reads 8, 9, 0 and 1 and leaves 2. Counting looked ends the loop after one round even if fewer
// than four entries are readable.
void DeviceAgent::sweep(const cli::Device &device) {
    const std::vector<MetricEntry> &table = deviceMetrics();
    size_t read = 0;
    for (size_t looked = 0; looked < table.size() && read < kSweepBatch; ++looked) {
        const size_t i = sweepAt_;
        // Moved on before the read, so that a setting that fails does not hold up those after it.
        sweepAt_ = (sweepAt_ + 1) % table.size();
        if (!table[i].readable())
            continue;
        ++read;
        try {
            note(i, {readSetting(device, table[i]), nowMs()});
        } catch (const cli::Failure &f) {
            if (silent(f)) {
                died(f.what());
                return;
            }
        }
    }
    flush();
}

void DeviceAgent::carryOut(const cli::Device &device, const std::string &payload) {
    wire::Payload p;
    std::vector<std::string> refusals;
    NodeCounters c;
    if (!p.ParseFromString(payload)) {
        refusals.push_back("zds4-gateway: the DCMD is not a Sparkplug B payload");
        // A failed parse can leave some metrics behind; none of them may be carried out.
        p.Clear();
    }
    const std::vector<MetricEntry> &table = deviceMetrics();
    for (const wire::Metric &m : p.metrics()) {
        std::optional<size_t> at;
        if (m.has_alias()) {
            const uint64_t first = EdgeNode::alias(node_.position(serial_), 0);
            // The lower bound is tested first because the unsigned subtraction would wrap. If
            // first were 1001, alias 1004 would be position 3.
            if (m.alias() >= first && m.alias() - first < table.size())
                at = static_cast<size_t>(m.alias() - first);
        } else if (m.has_name()) {
            at = metricByName(m.name());
        }
        if (!at) {
            ++c.refusals;
            refusals.push_back("zds4-gateway: " + serial_ + " has no metric " +
                               (m.has_alias() ? "with alias " + std::to_string(m.alias()) : m.name()));
            continue;
        }
        const MetricEntry &entry = table[*at];
        try {
            writeSetting(device, entry, commandValue(m));
            ++c.commands;
        } catch (const cli::Failure &f) {
            ++c.refusals;
            refusals.push_back(entry.name + ": " + f.what());
            // The counts are handed over here because the return skips the end of the method. The
            // collected refusal lines are not published; the node gets this failure as the reason
            // of the death.
            if (silent(f)) {
                node_.count(c);
                died(f.what());
                return;
            }
        }
        // What the controller holds now, taken or not: a host shows the truth either way.
        if (entry.readable()) {
            try {
                // Forced: if 9999 is refused where 2500 is set, 2500 goes out again although
                // nothing changed.
                note(*at, {readSetting(device, entry), nowMs()}, true);
            } catch (const cli::Failure &f) {
                if (silent(f)) {
                    node_.count(c);
                    died(f.what());
                    return;
                }
            }
        }
    }
    std::string refusal;
    for (const std::string &line : refusals)
        refusal += (refusal.empty() ? "" : "\n") + line;
    // Forced too, so that each payload handled to the end gets an answer: empty text when nothing
    // was refused, and the same text again when a refusal repeats.
    note(refusalMetric(), {std::move(refusal), nowMs()}, true);
    node_.count(c);
    flush();
}

} // namespace zds4::gateway::sparkplug
