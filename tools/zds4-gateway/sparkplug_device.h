// One controller as a Sparkplug device, on the controller's own thread: reads
// every metric for its birth, publishes the measured values that changed at
// --rate, goes over the settings a few at a time so that a change made
// elsewhere (the JSON requests, the controller's panel) shows, carries out
// commands, and tells the node when the controller stops answering and when
// it is back.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "controller.h"
#include "sparkplug_metrics.h"

namespace zds4::gateway::sparkplug {

class EdgeNode;

class DeviceAgent final : public Companion {
public:
    DeviceAgent(const std::string &serial, EdgeNode &node, Controller &controller);

    const std::string &serial() const { return serial_; }
    // A DCMD payload, from the network thread: carried out on the controller's thread.
    void command(std::string payload);

    void measured(const cli::CallValue &outAll, int64_t micros) override;
    void measureFailed(const cli::Failure &failure) override;
    void answered(const std::string &reply) override;
    int64_t work(const cli::Device &device) override;

private:
    void birth(const cli::Device &device);
    void carryOut(const cli::Device &device, const std::string &payload);
    void sweep(const cli::Device &device);
    void died(const std::string &why);
    // Keeps a reading and notes it for the next DDATA when it changed (or always, when forced); true when noted.
    bool note(size_t metric, Reading r, bool always = false);
    void flush();

    const std::string serial_;
    EdgeNode &node_;
    Controller &controller_;
    // The controller's thread only, from here on.
    std::vector<Reading> readings_;
    std::vector<std::pair<size_t, Reading>> changed_;
    bool alive_ = false;
    bool needsBirth_ = true;
    size_t sweepAt_ = 0;
    int64_t nextSweepUs_ = 0;
    int64_t nextBirthUs_ = 0;
    std::mutex mutex_;
    std::deque<std::string> commands_;
};

} // namespace zds4::gateway::sparkplug
