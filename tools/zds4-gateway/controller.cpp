/*
 * Runs one controller on a thread of its own, which takes the measurements, lets the companion
 * work and answers requests one at a time. Other threads reach it through post, wake and stop,
 * which change the queue, the companion's due time or the stop flag under mutex_ and then signal
 * wake_. run takes one request per pass, so measurements and companion work get their turn between
 * requests. A buffering cycle holds the thread for its whole length and therefore calls
 * measureIfDue itself while it waits.
 */
#include "controller.h"

#include <chrono>

#include "calls.h"
#include "errors.h"
#include "payloads.h"
#include "zds4_facts/buffering_procedure.h"

namespace zds4::gateway {
namespace {

// Beyond this many, post answers with an error at once, so a slow controller cannot make the queue
// grow without end.
constexpr size_t kMaxWaitingRequests = 64;
constexpr int64_t kPollMs = 20; // buffer-state reads while a cycle runs

// For due times and deadlines only: a change of the system clock does not move them. Published
// times come from nowMicros.
int64_t steadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

cli::DeviceOptions options(const Config &c, const std::string &serial) {
    cli::DeviceOptions o;
    o.serial = serial;
    o.bcc = c.bcc;
    o.timeoutMs = c.timeoutMs;
    return o;
}

// Stops buffering on every way out of a cycle once it was started.
struct StopBuffering {
    const cli::Device &device;
    ~StopBuffering() {
        // Calls the function directly and ignores the outcome, since the destructor may run while
        // a Failure is already on its way out.
        cli::CallValue stop;
        stop.integer = facts::kStopBufferingValue;
        cli::findFunction(facts::kStartBuffering.function)->invoke(device.handle(), 0, ZDS4_WRITE, stop, device.bcc());
    }
};

// The name must be one findFunction knows, as its result is used without a test.
uint32_t readInteger(const cli::Device &device, const char *name, uint32_t index) {
    return cli::readSetting(device, *cli::findFunction(name), index).integer;
}

} // namespace

Controller::Controller(const Config &config, Outlet &outlet, const std::string &serial)
    : config_(config), outlet_(outlet), serial_(serial), prefix_(config.root + "/" + serial + "/"),
      device_(options(config, serial)), measure_(*cli::findFunction("GetOutAll")) {
    // 10 per second gives 100000 microseconds. A rate of 0 gives 0, which measureIfDue and idle
    // take as no measurements.
    periodUs_ = config.measureRate > 0 ? static_cast<int64_t>(1e6 / config.measureRate) : 0;
}

// The thread uses the members, so it must have ended before they are destroyed.
Controller::~Controller() { stop(); }

void Controller::start() {
    // Makes the first measurement due at once. Set before the thread exists, because later only
    // that thread touches it.
    nextDueUs_ = steadyMicros();
    thread_ = std::thread([this] { run(); });
}

void Controller::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that idle cannot test the flag, miss the change and then sleep
        // through the signal. A second call, as from the destructor, finds no thread left to join.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void Controller::post(Message &&request) {
    bool stopping = false;
    {
        std::lock_guard lock(mutex_);
        stopping = stopping_;
        // The flag and the queue are looked at under one lock, so no request can slip in after run
        // has answered the leftovers.
        if (!stopping && requests_.size() < kMaxWaitingRequests) {
            requests_.push_back(std::move(request));
            wake_.notify_all();
            return;
        }
    }
    outlet_.reply(request, topic("response"),
                  errorReply(stopping ? "zds4-gateway: the gateway is stopping"
                                      : "zds4-gateway: " + serial_ + " has " + std::to_string(kMaxWaitingRequests) +
                                            " requests waiting; try again later"));
}

void Controller::wake() {
    {
        std::lock_guard lock(mutex_);
        // Zero means due now, and it is also the value idle looks for to end its sleep early.
        companionDueUs_ = 0;
    }
    wake_.notify_all();
}

void Controller::idle(int64_t maxMs, bool takesRequests) {
    std::unique_lock lock(mutex_);
    const int64_t now = steadyMicros();
    // The shortest of the limits wins: with maxMs 20 and a measurement due in 7 ms it sleeps 7 ms.
    // If something is already overdue, it returns without sleeping.
    int64_t waitUs = maxMs * 1000;
    if (periodUs_ > 0)
        waitUs = std::min(waitUs, nextDueUs_ - now);
    // Left out during a buffering cycle. The companion gets no turn there, so a due time in the
    // past would turn the polling into a busy loop.
    if (companion_ && takesRequests)
        waitUs = std::min(waitUs, companionDueUs_ - now);
    if (waitUs > 0)
        wake_.wait_for(lock, std::chrono::microseconds(waitUs), [&] {
            // During a cycle only stop ends the sleep early; waiting requests stay queued.
            return stopping_ || (takesRequests && (!requests_.empty() || (companion_ && companionDueUs_ == 0)));
        });
}

void Controller::companionIfDue() {
    if (!companion_)
        return;
    {
        std::lock_guard lock(mutex_);
        if (steadyMicros() < companionDueUs_)
            return;
        companionDueUs_ = INT64_MAX; // a wake() while it works makes it due again
    }
    // Runs without the lock, so post and wake need not wait for the device.
    const int64_t afterUs = companion_->work(device_);
    std::lock_guard lock(mutex_);
    // If the mark is gone, wake was called during the work; its zero is kept and the companion
    // runs again on the next pass.
    if (companionDueUs_ == INT64_MAX)
        companionDueUs_ = steadyMicros() + std::max<int64_t>(afterUs, 0);
}

void Controller::run() {
    for (;;) {
        measureIfDue();
        companionIfDue();
        std::optional<Message> request;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
            if (!requests_.empty()) {
                request = std::move(requests_.front());
                requests_.pop_front();
            }
        }
        // The lock is released by now, so new requests can be queued while this one is answered.
        if (request) {
            const std::string reply =
                answer(device_, request->payload, [this](const BufferRequest &r) { return runBuffer(r); });
            outlet_.reply(*request, topic("response"), reply);
            if (companion_)
                companion_->answered(reply);
            continue;
        }
        idle(1000, true);
    }
    // Requests left at stop are answered, not dropped in silence.
    std::lock_guard lock(mutex_);
    for (const Message &m : requests_)
        outlet_.reply(m, topic("response"), errorReply("zds4-gateway: the gateway is stopping"));
    requests_.clear();
}

void Controller::measureIfDue() {
    if (periodUs_ <= 0)
        return;
    const int64_t now = steadyMicros();
    if (now < nextDueUs_)
        return;
    // A late reading is not made up for: the next one is due a period from the schedule, or from now when far behind.
    nextDueUs_ += periodUs_;
    // With a period of 100 ms and a reading due at 0, one taken at 30 puts the next at 100. One
    // taken at 250 would leave 100, already past, so the next is due at 350.
    if (nextDueUs_ < now)
        nextDueUs_ = now + periodUs_;
    const cli::FunctionInfo &f = measure_;
    try {
        const cli::CallValue v = cli::readSetting(device_, f, 0);
        const int64_t at = nowMicros();
        if (companion_)
            companion_->measured(v, at);
        if (config_.json) {
            // seq_ also grows for a message that is then dropped, so a receiver can see the gap.
            const std::string payload = measurementPayload(serial_, ++seq_, at, dualOutputs(f, v));
            if (outlet_.publishLive(topic("measure"), payload))
                ++measurements_;
            else
                ++dropped_;
        }
        // The state is reported only when it changes: here once on recovery, below once for each
        // new error text and not for every failed reading.
        if (!lastError_.empty()) {
            lastError_.clear();
            outlet_.controllerState(serial_, lastError_);
        }
    } catch (const cli::Failure &e) {
        if (companion_)
            companion_->measureFailed(e);
        if (lastError_ != e.what()) {
            lastError_ = e.what();
            outlet_.controllerState(serial_, lastError_);
        }
    }
}

// Runs one whole cycle and returns the summary for the reply. Failures leave as exceptions, and
// nothing is queued unless the cycle was read completely.
nlohmann::json Controller::runBuffer(const BufferRequest &r) {
    const uint32_t out = r.output;
    const int64_t cycle = nowMicros();
    cli::writeBufferSettings(device_, r.settings, out);
    {
        // Stands before the start command, so a start that throws is followed by a stop too. The
        // block ends before the points are read, so buffering is stopped by then.
        StopBuffering stopOnExit{device_};
        cli::CallValue start;
        start.integer = static_cast<uint32_t>(facts::kStartBuffering.value);
        cli::writeSetting(device_, *cli::findFunction(facts::kStartBuffering.function), 0, start);
        const int64_t deadline = steadyMicros() + static_cast<int64_t>(config_.maxWaitS * 1e6);
        while (readInteger(device_, "GetBufferState", out) != facts::kBufferFullState) {
            // Tested only after a state read that was not full, so a cycle found full is accepted
            // even past the deadline.
            if (steadyMicros() > deadline)
                throw cli::Failure(cli::kExitWaitTimedOut, "zds4-gateway: buffering did not finish within " +
                                                               std::to_string(static_cast<int>(config_.maxWaitS)) +
                                                               " s (--max-wait); buffering stopped");
            {
                std::lock_guard lock(mutex_);
                if (stopping_)
                    throw cli::Failure(cli::kExitInterrupted, "zds4-gateway: the gateway is stopping; buffering stopped");
            }
            // Keeps the measurements on schedule, since run does not get back to its loop until
            // the cycle ends.
            measureIfDue();
            idle(kPollMs, false);
        }
    }
    // Zero means that nothing was buffered: no points are read, and the reply reports 0 points and
    // 0 messages.
    const uint32_t last = readInteger(device_, "GetBufferFinalDataPoint", out);
    const std::vector<int64_t> points = last ? cli::readPoints(device_, out, r.form, 1, last) : std::vector<int64_t>{};
    const ChunkHeader header{serial_, cycle, out + 1, cli::formName(r.form), points.size()};
    std::vector<Chunk> chunks;
    // 2500 points with a chunk size of 1000 give messages of 1000, 1000 and 500 points, starting
    // at points 1, 1001 and 2001. The chunk size must be at least 1, which parseConfig sees to, or
    // the loop would not end.
    for (size_t at = 0; at < points.size(); at += config_.chunkPoints) {
        const size_t n = std::min<size_t>(config_.chunkPoints, points.size() - at);
        chunks.push_back({topic("points"), chunkPayload(header, at + 1, points.data() + at, n), n});
    }
    // Counted now because the vector is moved away in the next step.
    const size_t messages = chunks.size();
    if (!outlet_.queuePoints(std::move(chunks)))
        throw cli::Failure(cli::kExitCallFailed, "zds4-gateway: the queue for the broker cannot take " +
                                                     std::to_string(points.size()) + " more points (--queue " +
                                                     std::to_string(config_.queuePoints) + "); the cycle is not published");
    // Outputs are counted from 0 inside and from 1 in what is published, hence out + 1.
    return {{"cycle", cycle}, {"output", out + 1}, {"form", cli::formName(r.form)}, {"points", points.size()},
            {"messages", messages}, {"topic", topic("points")}};
}

} // namespace zds4::gateway
