// The three buffered-data reads share their parameters: output, range, BCC.
#pragma once

#include <memory>

#include "ZDS4_DLL.h"
#include "fuzz_link.h"

namespace zds4::fuzz {

// A range near the start or the end of the points, a few hundred at most, and
// sometimes a reversed or out-of-range one; the caller's buffer has exactly
// bytesPerPoint for every point of a range that is allowed.
struct BufferCall {
    uint32_t output;
    bool bcc;
    BufferDataRequest request;
    std::unique_ptr<char[]> data;

    BufferCall(Input &in, size_t bytesPerPoint) {
        output = in.byte() % 3; // 2 is refused
        bcc = in.byte() & 1;
        const uint32_t first = in.u32() % 100001; // 0 and 100000 are out of range
        const uint32_t span = in.byte();
        const uint32_t back = 1 + span % 3;
        const uint32_t last = !(in.byte() & 0x80) ? first + span : first >= back ? first - back : first;
        request = BufferDataRequest{first, last, 0, nullptr};
        const size_t points = last >= first ? size_t{last - first} + 1 : 1;
        data = std::make_unique<char[]>(points * bytesPerPoint);
        request.Data = data.get();
    }
};

} // namespace zds4::fuzz
