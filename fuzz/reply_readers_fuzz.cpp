// The CR-terminated reader (then finished for text) and the counted reader,
// the latter into a buffer of exactly the maximum it is given.
#include <memory>

#include "fuzz_link.h"
#include "link/reply_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    const bool counted = in.byte() & 1;
    // The counted reader's maximum, or the longest reply the CR reader may take.
    const uint32_t maximum = in.u16() % 4096;
    const zds4::driver::FT_HANDLE handle = in.reply();
    if (counted) {
        auto destination = std::make_unique<uint8_t[]>(maximum);
        uint32_t count = 0;
        zds4::readCounted(handle, destination.get(), maximum, &count);
        if (count > maximum)
            __builtin_trap();
    } else {
        zds4::ReplyBuffer reply;
        const uint32_t result = zds4::readUntilCR(handle, reply, maximum);
        if (result == 0 && reply.length > maximum)
            __builtin_trap();
        if (result == 0 && zds4::finishForText(reply) == 0 && reply.text()[reply.length] != '\0')
            __builtin_trap();
    }
    return 0;
}
