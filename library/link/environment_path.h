// File names that come from the environment (recordings, replays, reports).
// On Windows the variable is read wide and kept as UTF-8, and a UTF-8 name is
// opened wide, so that a name outside the ANSI code page (a Japanese folder,
// say) names the file it says; elsewhere a name is its bytes as they stand.
#pragma once

#include <optional>
#include <string>

namespace zds4::driver {

// The variable's value; nothing when it is unset or empty.
std::optional<std::string> environmentPath(const char *name);

#ifdef _WIN32
// A UTF-8 name as Windows' wide calls take it; empty when it is no UTF-8.
std::wstring widePath(const char *utf8);
#endif

} // namespace zds4::driver
