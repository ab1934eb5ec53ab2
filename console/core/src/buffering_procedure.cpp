/*
 * Runs one buffering cycle in short steps, so that the caller never blocks while the controller
 * fills its buffer. Start makes the set-up writes, Poll then asks for the state each time it is
 * called, and once the buffer is full Conclude stops buffering, reads the points and hands back
 * their listing. Library calls go through the function table given to the constructor, so other
 * functions can stand in for them. A call that fails ends the cycle through Finish, and m_running
 * tells whether a cycle is under way.
 */
#include "console_core/buffering_procedure.h"

#include "console_core/buffer_listings.h"

#include <string_view>
#include <utility>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kOut1 = zds4::facts::kProcedureOutput;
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
    // A second start is refused without going through Finish, which would clear m_running and end
    // the cycle already under way.
    if (m_running) {
        return {true, {}, Outcome::Error, {}};
    }
    m_handle = handle;
    m_running = true;
    // The set-up in its order, the last write starting buffering; the first
    // call that fails ends the cycle.
    for (const zds4::facts::ProcedureWrite& step : zds4::facts::kBufferingProcedureWrites) {
        if (Write(step) != ZDS4_RESULT_OK) {
            return Finish(Outcome::Error);
        }
    }
    return Wait();
}

// Picks the call by the function name in the step. Two calls have signatures of their own: the
// event condition also takes the output, and the trigger delay takes a signed value. The rest
// share one signature and go through the table. The value is copied to a local because the calls
// take a pointer to it. An unknown name returns an error code, which makes Start end the cycle.
uint32_t BufferingProcedureCycle::Write(const zds4::facts::ProcedureWrite& step) {
    const std::string_view function = step.function;
    if (function == "ZDS4_BufferEventCondition") {
        auto value = static_cast<uint32_t>(step.value);
        return m_calls.eventCondition(m_handle, kOut1, ZDS4_WRITE, &value, kNoBcc);
    }
    if (function == "ZDS4_BufferTriggerDelay") {
        int32_t value = step.value;
        return m_calls.triggerDelay(m_handle, ZDS4_WRITE, &value, kNoBcc);
    }
    using Setting = BufferingProcedureCalls::Setting BufferingProcedureCalls::*;
    // Holds pointers to members, not functions, so that one constant table serves every cycle
    // while the call itself comes from this cycle's m_calls.
    static constexpr std::pair<std::string_view, Setting> kSettings[] = {
        {"ZDS4_BufferingMode", &BufferingProcedureCalls::bufferingMode},
        {"ZDS4_BufferingType", &BufferingProcedureCalls::bufferingType},
        {"ZDS4_BufferingRate", &BufferingProcedureCalls::bufferingRate},
        {"ZDS4_BufferStoreNum", &BufferingProcedureCalls::storeNum},
        {"ZDS4_BufferSampleTriggerStoreNum", &BufferingProcedureCalls::sampleTriggerStoreNum},
        {"ZDS4_BufferSelfStop", &BufferingProcedureCalls::selfStop},
        {"ZDS4_BufferTriggerPoint", &BufferingProcedureCalls::triggerPoint},
        {"ZDS4_ExecBuffering", &BufferingProcedureCalls::execBuffering},
    };
    for (const auto& [name, call] : kSettings) {
        if (name == function) {
            auto value = static_cast<uint32_t>(step.value);
            return (m_calls.*call)(m_handle, ZDS4_WRITE, &value, kNoBcc);
        }
    }
    return ZDS4_RESULT_INVALID_PARAMETER;  // a write this cycle cannot make
}

BufferingProcedureCycle::Step BufferingProcedureCycle::Poll() {
    // Before Start, or after the cycle has ended, a poll makes no library call and reports
    // Cancelled.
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
    // Buffering is stopped before the last point number and the data are read, and a stop that
    // fails ends the cycle with no read.
    uint32_t stop = zds4::facts::kStopBufferingValue;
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
    // Storage is made only for 1 to kHighestBufferPoint, so a number outside that range cannot
    // cause a huge allocation.
    if (finalPoint > 0 && finalPoint <= kHighestBufferPoint) {
        data.resize(size_t{finalPoint} * PointBytes(BufferForm::Rapid));
    }
    // The request carries a bare pointer into data, so data must not be resized before the read
    // returns. An empty vector's data() need not be null, hence the explicit nullptr.
    BufferDataRequest request{zds4::facts::kProcedureFirstPoint, finalPoint, 0, data.empty() ? nullptr : data.data()};
    const int32_t absolute = zds4::facts::kProcedureDifferenceSelection;
    if (m_calls.rapidRead(m_handle, kOut1, &request, &absolute, kNoBcc) != ZDS4_RESULT_OK) {
        return Finish(Outcome::Error);
    }
    // The listing holds its own text and values, so data may go when this returns.
    return Finish(Outcome::Ok, std::make_shared<const Listing>(ProcedureListing(finalPoint, data.data())));
}

BufferingProcedureCycle::Step BufferingProcedureCycle::Finish(Outcome outcome, ListingRef listing) {
    // Cleared on success and failure alike, so that the same object can be started again.
    m_running = false;
    return {true, {}, outcome, std::move(listing)};
}
