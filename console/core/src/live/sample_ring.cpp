/*
 * Keeps the newest samples in a fixed number of slots, overwriting the oldest once full.
 */
#include "console_core/sample_ring.h"

#include <algorithm>

// At least one slot, since indices are taken modulo the slot count.
SampleRing::SampleRing(size_t capacity) : m_slots(std::max<size_t>(capacity, 1)) {}

void SampleRing::push_back(const LiveSample& sample) {
    if (m_size == m_slots.size()) {
        m_slots[m_first] = sample;
        m_first = (m_first + 1) % m_slots.size();
        return;
    }
    m_slots[(m_first + m_size) % m_slots.size()] = sample;
    ++m_size;
}

size_t SampleRing::LowerBound(double time) const {
    // Times only grow, so the ring is sorted by them.
    size_t low = 0, high = m_size;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if ((*this)[mid].time < time) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

void SampleRing::DropBefore(double time) {
    const size_t drop = LowerBound(time);
    // Only the start and the size move; dropped samples stay in their slots until overwritten.
    m_first = (m_first + drop) % m_slots.size();
    m_size -= drop;
}
