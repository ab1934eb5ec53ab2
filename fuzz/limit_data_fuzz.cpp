// The limit-data transfer against any reply: a read of a set, or a write of
// texts that come from the input too.
#include <memory>

#include "ZDS4_DLL.h"
#include "fuzz_link.h"

namespace {
using Transfer = uint32_t (*)(ZDS4_HANDLE, uint32_t, LimitDataRequest *, bool);
constexpr Transfer kSets[] = {ZDS4_BufferUpperLimit1Data, ZDS4_BufferUpperLimit2Data, ZDS4_BufferLowerLimit1Data,
                              ZDS4_BufferLowerLimit2Data};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    const Transfer transfer = kSets[in.byte() % 4];
    const uint32_t io = in.byte() % 3; // 2 is refused
    const bool bcc = in.byte() & 1;
    const uint32_t first = in.u32() % 100001;
    const uint32_t last = first + in.byte() % 64;
    const size_t length = (size_t{last - first} + 1) * 11;
    auto texts = std::make_unique<char[]>(length);
    for (size_t i = 0; i < length; ++i)
        texts[i] = static_cast<char>(in.byte());
    LimitDataRequest request{first, last, texts.get()};
    transfer(in.reply(), io, &request, bcc);
    return 0;
}
