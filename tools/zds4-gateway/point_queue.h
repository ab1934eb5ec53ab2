// Buffered points on their way to the broker: messages wait here until the
// broker has acknowledged them (QoS 1), so that none is lost while it is away.
// Bounded by a number of points; a cycle that does not fit is refused whole,
// so that a subscriber never sees a cycle with a hole.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zds4::gateway {

struct Chunk {
    std::string topic;
    std::string payload;
    uint64_t points = 0;
};

class PointQueue {
public:
    PointQueue(uint64_t capacityPoints, size_t window) : capacity_(capacityPoints), window_(window) {}

    // Takes every chunk of a cycle, or none when they would overflow the queue.
    bool enqueue(std::vector<Chunk> chunks);

    // Hands the waiting chunks to send (at most the window's free places) to send(chunk, &mid),
    // which returns true when the chunk went out under message id mid. A chunk that did not go
    // out stays first in line.
    template <typename Send>
    void pump(Send &&send);

    // The broker acknowledged message id mid.
    void acknowledged(int mid);

    uint64_t pointsHeld() const;
    size_t inFlight() const;
    size_t waiting() const;

private:
    void settle(int mid); // with mutex_ held

    mutable std::mutex mutex_;
    const uint64_t capacity_;
    const size_t window_;
    uint64_t held_ = 0;
    std::deque<Chunk> waiting_;
    std::map<int, Chunk> inFlight_;
    std::set<int> earlyAcks_; // acknowledged before send() returned its id
    bool pumping_ = false;
};

template <typename Send>
void PointQueue::pump(Send &&send) {
    std::unique_lock lock(mutex_);
    if (pumping_) // one sender at a time keeps the order of the chunks
        return;
    pumping_ = true;
    while (!waiting_.empty() && inFlight_.size() < window_) {
        Chunk chunk = std::move(waiting_.front());
        waiting_.pop_front();
        // The broker's acknowledgement may come before send() returns, on the network thread:
        // the lock is not held across the call, and an early acknowledgement is kept for it.
        lock.unlock();
        int mid = 0;
        const bool sent = send(chunk, &mid);
        lock.lock();
        if (!sent) {
            waiting_.push_front(std::move(chunk));
            break;
        }
        const bool early = earlyAcks_.count(mid) != 0;
        earlyAcks_.clear(); // only this send's id matters: ids are reused later
        if (early) {
            held_ -= chunk.points;
            continue;
        }
        inFlight_.emplace(mid, std::move(chunk));
    }
    pumping_ = false;
}

} // namespace zds4::gateway
