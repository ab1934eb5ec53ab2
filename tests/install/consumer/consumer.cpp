// Opens the first controller by index and reads both measurement values.
#include <cstdio>
#include <string>

#include "ZDS4_DLL.h"

int main() {
    ZDS4_HANDLE handle = nullptr;
    if (ZDS4_OpenByIndex(0, &handle) != ZDS4_RESULT_OK) {
        std::fprintf(stderr, "cannot open controller 0\n");
        return 1;
    }
    char record[22] = {};
    const uint32_t result = ZDS4_Get2OutMeasureValue(handle, record, true);
    ZDS4_Close(handle);
    if (result != ZDS4_RESULT_OK) {
        std::fprintf(stderr, "read failed: %u\n", static_cast<unsigned>(result));
        return 1;
    }
    std::printf("C++ consumer: OUT1 %s OUT2 %s\n", std::string(record, 11).c_str(),
                std::string(record + 11, 11).c_str());
    return 0;
}
