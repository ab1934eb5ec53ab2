// The long engine against any reply.
#include "exchange/engines.h"
#include "protocol/setting_tables.h"
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    const auto row = static_cast<int32_t>(in.byte() % zds4::exchange::kLongSettings.size());
    const char target = static_cast<char>('0' + in.byte() % 6);
    const uint32_t io = in.byte() & 1;
    const bool bcc = in.byte() & 1;
    auto value = static_cast<int32_t>(in.u32());
    zds4::exchange::longExchange(row, in.reply(), target, io, &value, bcc);
    return 0;
}
