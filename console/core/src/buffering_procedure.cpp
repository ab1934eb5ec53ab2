#include "console_core/buffering_procedure.h"

#include "console_core/buffer_listings.h"

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kOut1 = 0;
constexpr bool kNoBcc = false;

}  // namespace

BufferingProcedureCalls BufferingProcedureCalls::Library() {
    BufferingProcedureCalls calls;
    calls.bufferingMode = ZDS4_BufferingMode;
    calls.bufferingType = ZDS4_BufferingType;
    calls.bufferingRate = ZDS4_BufferingRate;
    calls.storeNum = ZDS4_BufferStoreNum;
    calls.sampleTriggerStoreNum = ZDS4_BufferSampleTriggerStoreNum;
    calls.selfStop = ZDS4_BufferSelfStop;
    calls.eventCondition = ZDS4_BufferEventCondition;
    calls.triggerDelay = ZDS4_BufferTriggerDelay;
    calls.triggerPoint = ZDS4_BufferTriggerPoint;
    calls.execBuffering = ZDS4_ExecBuffering;
    calls.bufferState = ZDS4_GetBufferState;
    calls.finalDataPoint = ZDS4_GetBufferFinalDataPoint;
    calls.rapidRead = ZDS4_GetBufferDataRapid;
    return calls;
}

BufferingProcedureCycle::BufferingProcedureCycle(BufferingProcedureCalls calls) : m_calls(std::move(calls)) {}

BufferingProcedureCycle::Step BufferingProcedureCycle::Start(ZDS4_HANDLE handle) {
    if (m_running) {
        return {true, {}, Outcome::Error, {}};
    }
    m_handle = handle;
    m_running = true;

    // The set-up, in its order; the first call that fails ends the cycle.
    const auto write = [this](const BufferingProcedureCalls::Setting& call, uint32_t value) {
        return call(m_handle, ZDS4_WRITE, &value, kNoBcc);
    };
    const std::array<std::function<uint32_t()>, 10> setup = {
        [&] { return write(m_calls.bufferingMode, 0); },
        [&] { return write(m_calls.bufferingType, 1); },
        [&] { return write(m_calls.bufferingRate, 0); },
        [&] { return write(m_calls.storeNum, kStoredPoints); },
        [&] { return write(m_calls.sampleTriggerStoreNum, 1); },
        [&] { return write(m_calls.selfStop, 0); },
        [&] {
            uint32_t condition = 0;
            return m_calls.eventCondition(m_handle, kOut1, ZDS4_WRITE, &condition, kNoBcc);
        },
        [&] {
            int32_t delay = 0;
            return m_calls.triggerDelay(m_handle, ZDS4_WRITE, &delay, kNoBcc);
        },
        [&] { return write(m_calls.triggerPoint, 1); },
        [&] { return write(m_calls.execBuffering, 1); },  // starts buffering
    };
    for (const auto& step : setup) {
        if (step() != ZDS4_RESULT_OK) {
            return Finish(Outcome::Error);
        }
    }
    return Wait();
}

BufferingProcedureCycle::Step BufferingProcedureCycle::Poll() {
    if (!m_running) {
        return {true, {}, Outcome::Cancelled, {}};
    }
    uint32_t state = 0;
    if (m_calls.bufferState(m_handle, kOut1, &state, kNoBcc) != ZDS4_RESULT_OK) {
        return Finish(Outcome::Error);
    }
    // No upper bound: a controller that never fills its buffer is waited
    // for until the operator closes the window.
    if (state != kBufferFull) {
        return Wait();
    }
    return Conclude();
}

BufferingProcedureCycle::Step BufferingProcedureCycle::Conclude() {
    uint32_t stop = 0;
    if (m_calls.execBuffering(m_handle, ZDS4_WRITE, &stop, kNoBcc) != ZDS4_RESULT_OK) {
        return Finish(Outcome::Error);
    }
    uint32_t finalPoint = 0;
    if (m_calls.finalDataPoint(m_handle, kOut1, &finalPoint, kNoBcc) != ZDS4_RESULT_OK) {
        return Finish(Outcome::Error);
    }
    // The controller reports at most 96000 points, so the buffer is bounded;
    // the library answers an empty range (point 0) itself.
    std::vector<char> data;
    if (finalPoint > 0 && finalPoint <= kHighestBufferPoint) {
        data.resize(size_t{finalPoint} * PointBytes(BufferForm::Rapid));
    }
    BufferDataRequest request{1, finalPoint, 0, data.empty() ? nullptr : data.data()};
    const int32_t absolute = 0;
    if (m_calls.rapidRead(m_handle, kOut1, &request, &absolute, kNoBcc) != ZDS4_RESULT_OK) {
        return Finish(Outcome::Error);
    }
    return Finish(Outcome::Ok, std::make_shared<const Listing>(ProcedureListing(finalPoint, data.data())));
}

BufferingProcedureCycle::Step BufferingProcedureCycle::Finish(Outcome outcome, ListingRef listing) {
    m_running = false;
    return {true, {}, outcome, std::move(listing)};
}
