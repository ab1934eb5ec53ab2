/*
 * Keeps count of the points from enqueue() until their acknowledgement, whether their chunk waits
 * or is in flight.
 */
#include "point_queue.h"

namespace zds4::gateway {

bool PointQueue::enqueue(std::vector<Chunk> chunks) {
    uint64_t points = 0;
    for (const Chunk &c : chunks)
        points += c.points;
    std::lock_guard lock(mutex_);
    // With a capacity of 100 and 90 held, two chunks of 6 are both refused, as 102 is too many.
    if (held_ + points > capacity_)
        return false;
    held_ += points;
    for (Chunk &c : chunks)
        waiting_.push_back(std::move(c));
    return true;
}

void PointQueue::acknowledged(int mid) {
    std::lock_guard lock(mutex_);
    settle(mid);
}

void PointQueue::settle(int mid) {
    const auto it = inFlight_.find(mid);
    if (it == inFlight_.end()) {
        // During a pump the id may belong to the chunk being sent; otherwise an unknown id is
        // ignored.
        if (pumping_)
            earlyAcks_.insert(mid);
        return;
    }
    held_ -= it->second.points;
    inFlight_.erase(it);
}

uint64_t PointQueue::pointsHeld() const {
    std::lock_guard lock(mutex_);
    return held_;
}

size_t PointQueue::inFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_.size();
}

size_t PointQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace zds4::gateway
