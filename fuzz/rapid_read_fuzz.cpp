// The rapid buffered-data read against any reply, absolute values or differences.
#include "buffer_reads_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    const int32_t diffSel = in.byte() & 1;
    zds4::fuzz::BufferCall call(in, 12);
    ZDS4_GetBufferDataRapid(in.reply(), call.output, &call.request, &diffSel, call.bcc);
    return 0;
}
