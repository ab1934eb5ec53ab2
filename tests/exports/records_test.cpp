// The caller's records keep the layout that 32-bit and 64-bit callers share.
#include <gtest/gtest.h>

#include <cstddef>

#include "ZDS4_DLL.h"

namespace {

static_assert(offsetof(BufferDataRequest, TopPoint) == 0);
static_assert(offsetof(BufferDataRequest, EndPoint) == 4);
static_assert(offsetof(BufferDataRequest, DataSize) == 8);
// With natural alignment a 64-bit pointer would move to offset 16, leaving a gap after DataSize.
static_assert(offsetof(BufferDataRequest, Data) == 12, "Data follows DataSize directly (4-byte packing)");
// This gives 16 bytes for a 32-bit caller and 20 for a 64-bit one; trailing padding would make the
// latter 24.
static_assert(sizeof(BufferDataRequest) == 12 + sizeof(char *));

static_assert(offsetof(LimitDataRequest, TopPoint) == 0);
static_assert(offsetof(LimitDataRequest, EndPoint) == 4);
static_assert(offsetof(LimitDataRequest, Data) == 8);

static_assert(sizeof(bool) == 1, "the BCC flag is a one-byte boolean");

TEST(Records, PackingDoesNotLeakIntoWhatFollowsTheHeader) {
    // Declared after the include, so it takes whatever packing is in force there. If 4-byte
    // packing were still on, d would sit at offset 4 instead of 8 where double aligns to 8.
    struct AfterHeader {
        char c;
        double d;
    };
    EXPECT_EQ(offsetof(AfterHeader, d), alignof(double));
}

} // namespace
