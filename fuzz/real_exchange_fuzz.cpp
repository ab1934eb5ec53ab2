// The real engine against any reply; the value to write is any double, NaN and infinities included.
#include <cstring>

#include "exchange/engines.h"
#include "protocol/setting_tables.h"
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    const zds4::fuzz::SettingCall call(in, zds4::exchange::kRealSettings.size());
    const uint64_t bits = in.u64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    zds4::exchange::realExchange(call.row, in.reply(), call.target, call.io, &value, call.bcc);
    return 0;
}
