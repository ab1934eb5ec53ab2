// The long engine against any reply.
#include "exchange/engines.h"
#include "protocol/setting_tables.h"
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    const zds4::fuzz::SettingCall call(in, zds4::exchange::kLongSettings.size());
    // The cast lets negative values through as well: 0xFFFFFFFF becomes -1, which is outside every
    // long setting's limits.
    auto value = static_cast<int32_t>(in.u32());
    // The result is ignored, since an error code is an acceptable outcome here.
    zds4::exchange::longExchange(call.row, in.reply(), call.target, call.io, &value, call.bcc);
    return 0;
}
