// What every front end says once, on standard error or in its exception, when it finds no
// controller: what was looked at and what to try, so that an empty list is no dead end.
//
//   no controller found: looked at FTDI adapters bound by the kernel's ftdi_sio driver (none),
//   ZDS4_PORTS (not set) and ZDS4_SIMULATOR (not set); try ZDS4_SIMULATOR=1 ...
//
// Front ends in other languages get the templates (a generator dumps them) and fill the
// fields from their own look at the environment.
#pragma once

#include <string>
#include <string_view>

namespace zds4::facts {

// The fields, in Python's str.format notation: {adapters} one of the two adapter texts below,
// {ports} and {simulator} the variable's value in double quotes, or kNotSet.
inline constexpr std::string_view kNoControllerHint =
    "no controller found: looked at {adapters}, ZDS4_PORTS ({ports}) and ZDS4_SIMULATOR ({simulator}); try "
    "ZDS4_SIMULATOR=1 for a simulated controller, ZDS4_PORTS=/dev/ttyUSB0 for a serial port by its path, or, "
    "for a port that may not be opened, the dialout group (sudo usermod -aG dialout $USER, then log in again)";
inline constexpr std::string_view kAdaptersPosix = "FTDI adapters bound by the kernel's ftdi_sio driver ({count})";
inline constexpr std::string_view kAdaptersWindows = "the adapters the vendor's USB driver lists ({count})";
inline constexpr std::string_view kNoAdapter = "none";
inline constexpr std::string_view kNotSet = "not set";

// The hint for this process: the environment and, on Linux, the adapters in sysfs.
std::string noControllerHint();

} // namespace zds4::facts
