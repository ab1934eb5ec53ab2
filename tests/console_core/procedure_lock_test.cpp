// One procedure at a time: the lock, its holds and what its listener hears.

#include "console_core/procedure_lock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProcedureLock, OneHoldAtATimeReleasedOnEveryPath) {
    ProcedureLock lock;
    std::vector<bool> heard;
    lock.SetListener([&heard](bool held) { heard.push_back(held); });
    {
        ProcedureLock::Hold first = lock.TryTake();
        EXPECT_TRUE(first);
        EXPECT_TRUE(lock.IsHeld());
        EXPECT_FALSE(lock.TryTake());  // a second page is refused
        // Moved into the page's state: still one hold, released once.
        ProcedureLock::Hold kept = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_TRUE(kept);
        first = std::move(kept);
        EXPECT_TRUE(lock.IsHeld());
    }  // the window went while its cycle waited
    EXPECT_FALSE(lock.IsHeld());
    ProcedureLock::Hold again = lock.TryTake();
    EXPECT_TRUE(again);
    again.Reset();
    again.Reset();  // a cycle that ended and then its window closing
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST(ProcedureLock, TheProgramHasOne) { EXPECT_EQ(&ProgramProcedureLock(), &ProgramProcedureLock()); }

}  // namespace
