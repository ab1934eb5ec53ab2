// The normal buffered-data read against any reply.
#include "buffer_reads_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    zds4::fuzz::Input in(data, size);
    zds4::fuzz::BufferCall call(in, 11);
    ZDS4_GetBufferDataNormal(in.reply(), call.output, &call.request, call.bcc);
    return 0;
}
