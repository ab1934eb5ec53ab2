// One controller served by the gateway: its own thread publishes its
// measurements at the configured rate and answers its requests in turn; a
// buffering cycle keeps the measurements going while it waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "broker_link.h"
#include "catalogue.h"
#include "config.h"
#include "device.h"
#include "errors.h"
#include "point_queue.h"
#include "requests.h"

namespace zds4::gateway {

// What a controller needs from the gateway around it.
class Outlet {
public:
    virtual ~Outlet() = default;
    // A live message (QoS 0); false when it was dropped because the broker is away.
    virtual bool publishLive(const std::string &topic, const std::string &payload) = 0;
    virtual void reply(const Message &request, const std::string &topic, const std::string &payload) = 0;
    // Keeps a cycle's messages until the broker has them; false when the queue cannot take them.
    virtual bool queuePoints(std::vector<Chunk> chunks) = 0;
    // The controller's state for the status topic: empty when well, else its last failure.
    virtual void controllerState(const std::string &serial, const std::string &error) = 0;
};

// Work of another front end that rides on a controller's thread (the Sparkplug
// device): told of every measurement read at --rate, and given the open device
// between requests (never in the middle of a buffering cycle).
class Companion {
public:
    virtual ~Companion() = default;
    virtual void measured(const cli::CallValue &outAll, int64_t micros) = 0;
    virtual void measureFailed(const cli::Failure &failure) = 0;
    // The reply to a JSON request, which holds the value a get read or a set wrote.
    virtual void answered(const std::string &reply) = 0;
    // Does what is due; returns the microseconds until it wants the device again.
    virtual int64_t work(const cli::Device &device) = 0;
};

class Controller {
public:
    // Throws cli::Failure when the controller does not open.
    Controller(const Config &config, Outlet &outlet, const std::string &serial);
    ~Controller();
    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;

    const std::string &serial() const { return serial_; }
    std::string topic(const char *leaf) const { return prefix_ + leaf; }

    // Before start.
    void attach(Companion &companion) { companion_ = &companion; }
    // The companion has work: it gets the device as soon as the thread is free.
    void wake();

    void start();
    void stop();
    // Queues a request for the controller's thread; answers at once when too many wait.
    void post(Message &&request);

    uint64_t measurements() const { return measurements_; }
    uint64_t dropped() const { return dropped_; }

private:
    void run();
    void measureIfDue();
    void companionIfDue();
    nlohmann::json runBuffer(const BufferRequest &r);
    // Sleeps until the next measurement or stop (or a request, when one can be taken); at most maxMs.
    void idle(int64_t maxMs, bool takesRequests);

    const Config &config_;
    Outlet &outlet_;
    const std::string serial_;
    const std::string prefix_;
    cli::Device device_;
    const cli::FunctionInfo &measure_; // looked up once: a name search costs more than the reading's payload
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Message> requests_;
    bool stopping_ = false;
    std::atomic<uint64_t> measurements_{0};
    std::atomic<uint64_t> dropped_{0};
    uint64_t seq_ = 0;
    int64_t periodUs_ = 0;
    int64_t nextDueUs_ = 0; // steady clock
    std::string lastError_;
    Companion *companion_ = nullptr;
    int64_t companionDueUs_ = 0; // steady clock; guarded by mutex_
};

} // namespace zds4::gateway
