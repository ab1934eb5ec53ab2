/* Lists the controllers, opens the first and reads its sampling cycle. */
#include <stdio.h>

#include "ZDS4_DLL.h"

int main(void) {
    uint32_t count = 0;
    if (ZDS4_GetCount(&count) != ZDS4_RESULT_OK || count == 0) {
        fprintf(stderr, "no controller\n");
        return 1;
    }
    char serial[16] = {0};
    ZDS4_HANDLE handle = NULL;
    if (ZDS4_GetSerialNumber(0, serial) != ZDS4_RESULT_OK || ZDS4_Open(&handle, serial) != ZDS4_RESULT_OK) {
        fprintf(stderr, "cannot open the first controller\n");
        return 1;
    }
    uint32_t cycle = 0;
    const uint32_t result = ZDS4_CmnSamplingCycle(handle, ZDS4_READ, &cycle, true);
    ZDS4_Close(handle);
    if (result != ZDS4_RESULT_OK) {
        fprintf(stderr, "read failed: %u\n", (unsigned)result);
        return 1;
    }
    printf("C consumer: %s sampling cycle %u\n", serial, (unsigned)cycle);
    return 0;
}
