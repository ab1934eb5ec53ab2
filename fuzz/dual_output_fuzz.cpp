// The dual-output read against any reply, into a record of exactly its row's size.
#include <memory>

#include "exchange/engines.h"
#include "protocol/setting_tables.h"
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    const auto row = static_cast<int32_t>(in.byte() % zds4::exchange::kDualOutputSettings.size());
    const char target = static_cast<char>('0' + in.byte() % 6);
    const bool bcc = in.byte() & 1;
    // Exactly the record's size on the heap, so one byte too many is a finding.
    const size_t recordSize = zds4::exchange::kDualOutputSettings[static_cast<size_t>(row)].dataLength;
    auto record = std::make_unique<char[]>(recordSize);
    zds4::exchange::dualOutputRead(row, in.reply(), target, record.get(), bcc);
    return 0;
}
