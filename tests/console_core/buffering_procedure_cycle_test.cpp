// The buffering procedure as a state machine, with scripted library calls and
// no clock: its set-up in order, its polls, its end, its failures.

#include "console_core/buffering_procedure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Outcome = BufferingProcedureCycle::Outcome;

// Every call as "name value", answered with `fail` by the call named failing.
struct Script {
    // One entry per call, in the order made, so comparing the whole vector checks the order and
    // the values together.
    std::vector<std::string> calls;
    std::string failing;
    std::vector<uint32_t> states{3};  // one per state read; the last repeats
    uint32_t finalPoint = 2;

    // The call is recorded before it is judged, so a failing call is still the last entry in
    // calls.
    uint32_t Note(const std::string& name, long long value) {
        calls.push_back(name + " " + std::to_string(value));
        return name == failing ? ZDS4_RESULT_INVALID_PARAMETER : ZDS4_RESULT_OK;
    }

    // The functions capture this and write to the script's own fields, so the Script must outlive
    // the cycle and stay at the same address.
    BufferingProcedureCalls Calls() {
        BufferingProcedureCalls c;
        const auto setting = [this](const char* name) {
            // The name is captured by value because the outer lambda's parameter is gone once it
            // returns; the string literal it points to lives on.
            return [this, name](ZDS4_HANDLE, uint32_t io, uint32_t* value, bool bcc) {
                EXPECT_EQ(io, ZDS4_WRITE);
                EXPECT_FALSE(bcc);
                return Note(name, *value);
            };
        };
        c.bufferingMode = setting("Mode");
        c.bufferingType = setting("Type");
        c.bufferingRate = setting("Rate");
        c.storeNum = setting("StoreNum");
        c.sampleTriggerStoreNum = setting("SampleTriggerStoreNum");
        c.selfStop = setting("SelfStop");
        c.eventCondition = [this](ZDS4_HANDLE, uint32_t out, uint32_t, uint32_t* value, bool) {
            EXPECT_EQ(out, 0u);
            return Note("EventCondition", *value);
        };
        c.triggerDelay = [this](ZDS4_HANDLE, uint32_t, int32_t* value, bool) { return Note("TriggerDelay", *value); };
        c.triggerPoint = setting("TriggerPoint");
        c.execBuffering = setting("Exec");
        c.bufferState = [this](ZDS4_HANDLE, uint32_t, uint32_t* value, bool) {
            *value = states.front();
            // The last state is never erased, so front() stays valid however often the cycle
            // polls: {1, 2, 3} answers 1, 2, 3, 3 and so on.
            if (states.size() > 1) {
                states.erase(states.begin());
            }
            return Note("State", *value);
        };
        c.finalDataPoint = [this](ZDS4_HANDLE, uint32_t, uint32_t* value, bool) {
            *value = finalPoint;
            return Note("FinalDataPoint", *value);
        };
        c.rapidRead = [this](ZDS4_HANDLE, uint32_t, BufferDataRequest* request, const int32_t* diffSel, bool) {
            // Each point takes 12 characters with no terminator. Filling starts at the first slot
            // and runs to EndPoint, which matches a request whose TopPoint is 1: points 1 to 2
            // fill 24 bytes. A request without Data is only recorded.
            for (uint32_t i = 0; request->Data && i < request->EndPoint; ++i) {
                std::memcpy(request->Data + 12 * i, "+0001.234567", 12);
            }
            // The range is part of the name, so failing has to be set to "Rapid 1-2" to hit this
            // call; the value after it is the diffSel.
            return Note("Rapid " + std::to_string(request->TopPoint) + "-" + std::to_string(request->EndPoint),
                        *diffSel);
        };
        return c;
    }
};

// The ten set-up calls in the order they must arrive; Exec 1 comes last, so buffering starts only
// once the settings are written.
const std::vector<std::string> kSetup = {
    "Mode 0",           "Type 1",         "Rate 0",         "StoreNum 10000", "SampleTriggerStoreNum 1",
    "SelfStop 0",       "EventCondition 0", "TriggerDelay 0", "TriggerPoint 1", "Exec 1",
};

TEST(BufferingProcedureCycle, SetsUpPollsEachIntervalUntilFullThenReadsTheListing) {
    Script script;
    script.states = {1, 2, 3};
    BufferingProcedureCycle cycle(script.Calls());
    BufferingProcedureCycle::Step step = cycle.Start(nullptr);
    EXPECT_EQ(script.calls, kSetup);
    // Start reads no state, so the three scripted states take three polls. The first two find 1
    // and 2 and ask for another wait; the third finds 3 and finishes the cycle within the same
    // call.
    for (int poll = 0; poll < 3; ++poll) {
        ASSERT_FALSE(step.done);
        EXPECT_EQ(step.wait, std::chrono::milliseconds(1000));
        EXPECT_TRUE(cycle.IsRunning());
        step = cycle.Poll();
    }
    ASSERT_TRUE(step.done);
    EXPECT_EQ(step.outcome, Outcome::Ok);
    EXPECT_FALSE(cycle.IsRunning());
    std::vector<std::string> expected = kSetup;
    // Buffering is stopped before the final point is asked for, and that answer, 2, sets the end
    // of the range read: "Rapid 1-2".
    expected.insert(expected.end(), {"State 1", "State 2", "State 3", "Exec 0", "FinalDataPoint 2", "Rapid 1-2 0"});
    EXPECT_EQ(script.calls, expected);
    ASSERT_TRUE(step.listing);
    EXPECT_EQ(step.listing->text,
              "Result of Buffering procedure\n\nFinalDataPoint = 2\n\n\t    Number, Data\n"
              "\t         1, \"+0001.234567\"\n\t         2, \"+0001.234567\"\n");
    ASSERT_EQ(step.listing->points.size(), 2u);
    EXPECT_EQ(step.listing->points[1].number, 2u);
    EXPECT_DOUBLE_EQ(step.listing->points[1].value, 1.234567);
}

// The first call that fails ends the cycle: nothing after it is called.
TEST(BufferingProcedureCycle, AnyFailingCallEndsTheCycleAtOnce) {
    // The names cover each phase: the first three fail inside Start, the others inside the poll
    // that finds the buffer full.
    for (const char* failing : {"Mode", "TriggerDelay", "Exec", "State", "FinalDataPoint", "Rapid 1-2"}) {
        SCOPED_TRACE(failing);
        Script script;
        script.failing = failing;
        BufferingProcedureCycle cycle(script.Calls());
        BufferingProcedureCycle::Step step = cycle.Start(nullptr);
        // A failure in the set-up is already done when Start returns, so the loop is skipped;
        // otherwise the default state 3 lets one poll reach the end.
        while (!step.done) {
            step = cycle.Poll();
        }
        EXPECT_EQ(step.outcome, Outcome::Error);
        EXPECT_FALSE(step.listing);
        EXPECT_FALSE(cycle.IsRunning());
        const std::string& last = script.calls.back();
        // The name may itself hold a space, so the cut is at the last one: "Rapid 1-2 0" gives
        // "Rapid 1-2".
        EXPECT_EQ(last.substr(0, last.rfind(' ')), failing);
    }
}

TEST(BufferingProcedureCycle, CancelStopsWithoutAFurtherCallAndStartWaitsForTheRunningCycle) {
    Script script;
    script.states = {1};
    BufferingProcedureCycle cycle(script.Calls());
    ASSERT_FALSE(cycle.Start(nullptr).done);
    // The refusal must leave the first cycle as it was, since the Cancel below still has that one
    // to end.
    const BufferingProcedureCycle::Step again = cycle.Start(nullptr);
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.outcome, Outcome::Error);
    EXPECT_EQ(script.calls.size(), kSetup.size());  // the second start called nothing

    cycle.Cancel();
    EXPECT_FALSE(cycle.IsRunning());
    const BufferingProcedureCycle::Step step = cycle.Poll();
    EXPECT_TRUE(step.done);
    EXPECT_EQ(step.outcome, Outcome::Cancelled);
    // The count is still that of the set-up, so the poll after the cancel read no state, and no
    // Exec 0 was sent either.
    EXPECT_EQ(script.calls.size(), kSetup.size());
}

}  // namespace
