// The integer engine against any reply: row, target, direction, BCC and value come first.
#include "exchange/engines.h"
#include "protocol/setting_tables.h"
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    const zds4::fuzz::SettingCall call(in, zds4::exchange::kIntegerSettings.size());
    uint32_t value = in.u32();
    zds4::exchange::integerExchange(call.row, in.reply(), call.target, call.io, &value, call.bcc);
    return 0;
}
