#pragma once
// SampleRing: the samples a Live window holds, oldest first, in storage fixed
// when it is made: a window that polls for hours keeps the same memory.

#include "console_core/live_sample.h"

#include <cstddef>
#include <vector>

class SampleRing {
public:
    explicit SampleRing(size_t capacity);

    size_t capacity() const { return m_slots.size(); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // i = 0 is the oldest sample held.
    const LiveSample& operator[](size_t i) const { return m_slots[(m_first + i) % m_slots.size()]; }
    const LiveSample& front() const { return (*this)[0]; }
    const LiveSample& back() const { return (*this)[m_size - 1]; }

    // Adds a sample; when full, the oldest goes.
    void push_back(const LiveSample& sample);
    // Lets go of every sample older than time.
    void DropBefore(double time);
    void clear() { m_first = m_size = 0; }
    // Index of the first sample at or after time (size() when none is).
    size_t LowerBound(double time) const;

private:
    std::vector<LiveSample> m_slots;
    size_t m_first = 0;
    size_t m_size = 0;
};
