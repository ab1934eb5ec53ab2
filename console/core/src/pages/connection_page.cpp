// Tab 0, "USB device control No. 1": finding, opening, initialising and closing
// controllers, and the two buttons that copy a shown handle into every Handle
// field of the window.
#include "console_core/field_conversions.h"
#include "console_core/function_rows.h"
#include "console_core/page_set.h"

#include "ZDS4_DLL.h"

#include <cstring>

namespace {

constexpr intptr_t kHandlePreset = 666;
constexpr char kSerialPreset[] = "<Init Value String>";
// Text buffers handed to the library: 256 characters and the terminator.
constexpr size_t kTextBuffer = 257;

using row_handlers::Handle;
using row_handlers::ShowResult;

const auto in = ControlKind::Input;
const auto out = ControlKind::Output;

ControlEntry Button(int id, const char* text, int x, int y, int width, int height) {
    return {ControlKind::Button, id, text, DuRect{x, y, width, height}};
}

void OpenByIndex(FieldAccess& f, const PageServices&) {
    const auto device = static_cast<uint32_t>(f.Int(1046));
    auto handle = reinterpret_cast<ZDS4_HANDLE>(kHandlePreset);
    ShowResult(f, 1048, ZDS4_OpenByIndex(device, &handle));
    f.SetHandle(1052, reinterpret_cast<intptr_t>(handle));
}

void GetCount(FieldAccess& f, const PageServices&) {
    uint32_t count = row_handlers::kPreset<uint32_t>;
    ShowResult(f, 1026, ZDS4_GetCount(&count));
    f.SetInt(1054, static_cast<int32_t>(count));
}

void Init(FieldAccess& f, const PageServices&) { ShowResult(f, 1062, ZDS4_Init(Handle(f, 1058))); }

void Close(FieldAccess& f, const PageServices&) { ShowResult(f, 1065, ZDS4_Close(Handle(f, 1013))); }

void GetSerialNumber(FieldAccess& f, const PageServices&) {
    const auto device = static_cast<uint32_t>(f.Int(1075));
    char serial[kTextBuffer] = {};
    std::memcpy(serial, kSerialPreset, sizeof kSerialPreset);
    ShowResult(f, 1078, ZDS4_GetSerialNumber(device, serial));
    serial[kTextBuffer - 1] = '\0';
    f.SetText(1081, serial);
}

void Open(FieldAccess& f, const PageServices&) {
    char serial[kTextBuffer] = {};
    const std::string typed = f.Text(1009);
    std::memcpy(serial, typed.data(), std::min(typed.size(), kTextBuffer - 1));
    auto handle = reinterpret_cast<ZDS4_HANDLE>(kHandlePreset);
    ShowResult(f, 1043, ZDS4_Open(&handle, serial));
    f.SetHandle(1021, reinterpret_cast<intptr_t>(handle));
}

// The copy takes the shown text as it stands, 666 or nothing included.
ButtonHandler CopyHandleFrom(int field) {
    return [field](FieldAccess& f, const PageServices& services) {
        if (services.copyHandleToAllPages) {
            services.copyHandleToAllPages(f.Text(field));
        }
    };
}

constexpr char kCopyText[] = "Copies the handle to all API parameters.";

}  // namespace

PageTable UsbControlPage1() {
    std::vector<PageRow> rows;
    rows.push_back({DuRect{0, 0, 435, 45},
                    {Field(in, 1046, "Device No.", 55, 10),
                     Button(1005, "Opens ZD-S4 by a device No. \nZDS4_OpenByIndex", 120, 4, 120, 37),
                     Field(out, 1048, "Result code", 300, 10), Field(out, 1052, "Handle", 300, 25),
                     Button(1751, kCopyText, 354, 8, 78, 30)},
                    {{1005, OpenByIndex}, {1751, CopyHandleFrom(1052)}}});
    rows.push_back({DuRect{0, 45, 383, 45},
                    {Button(1003, "Loads the number of connections for ZD-S4 \nZDS4_GetCount", 120, 49, 120, 37),
                     Field(out, 1026, "Result code", 300, 55), Field(out, 1054, "Number of connections", 327, 70)},
                    {{1003, GetCount}}});
    rows.push_back({DuRect{3, 90, 380, 40},
                    {Field(in, 1058, "Handle", 55, 104),
                     Button(1012, "Initializes specified device. \nZDS4_Init", 120, 94, 120, 32),
                     Field(out, 1062, "Result code", 300, 104)},
                    {{1012, Init}}});
    rows.push_back({DuRect{0, 130, 383, 40},
                    {Field(in, 1013, "Handle", 55, 144),
                     Button(1011, "Closes specified device. \nZDS4_Close", 120, 134, 120, 32),
                     Field(out, 1065, "Result code", 300, 144)},
                    {{1011, Close}}});
    rows.push_back({DuRect{0, 170, 383, 44},
                    {Field(in, 1075, "Device No.", 55, 180),
                     Button(1041, "Loads string of serial number. \nZDS4_GetSerialNumber", 120, 174, 120, 36),
                     Field(out, 1078, "Result code", 300, 180), Field(out, 1081, "String", 300, 195)},
                    {{1041, GetSerialNumber}}});
    rows.push_back({DuRect{0, 215, 435, 45},
                    {Field(in, 1009, "Serial No.", 55, 225),
                     Button(1007, "Opens ZD-S4 by a serial No. \nZDS4_Open", 120, 219, 120, 37),
                     Field(out, 1043, "Result code", 300, 225), Field(out, 1021, "Handle", 300, 240),
                     Button(1748, kCopyText, 354, 223, 78, 30)},
                    {{1007, Open}, {1748, CopyHandleFrom(1021)}}});
    return {"CUsbControlPage1", {492, 326}, std::move(rows)};
}
