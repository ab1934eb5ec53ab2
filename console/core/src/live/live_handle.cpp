#include "console_core/live_handle.h"

#include "console_core/field_conversions.h"

namespace {

struct HandleSource {
    int tab;
    int handle;  // the field that shows the handle
    int result;  // the result code that must be 0 for it to count; 0: none
};

constexpr HandleSource kSources[] = {
    {12, 1741, 0},     // "Common No. 2", the ZDS4_GetOutAll row
    {0, 1021, 1043},   // ZDS4_Open
    {0, 1052, 1048},   // ZDS4_OpenByIndex
};

}  // namespace

std::optional<intptr_t> ControllerHandle(const std::function<std::string(int tab, int id)>& text) {
    for (const HandleSource& source : kSources) {
        if (source.result && text(source.tab, source.result) != "0") {
            continue;
        }
        if (const intptr_t handle = ReadHandleValue(text(source.tab, source.handle)); handle != 0) {
            return handle;
        }
    }
    return std::nullopt;
}
