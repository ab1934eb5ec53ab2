// Reading a recording for a replay (ZDS4_REPLAY): a regular file only (a FIFO
// or /dev/zero would block or never end), no larger than kMaxRecordingBytes,
// no line longer than kMaxRecordingLine, so that what a replay holds stays
// proportional to what it replays.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zds4::driver::recording {

inline constexpr std::size_t kMaxRecordingBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxRecordingLine = std::size_t{8} << 20; // a full binary upload, escaped, fits

// Hands each line (without its newline) and its number to onLine. False, with
// the reason in why, when the file cannot be read or is refused.
bool readLines(const char *path, const std::function<void(std::string_view line, std::size_t number)> &onLine,
               std::string &why);

// The same over bytes in memory (what the file held), within the same limits.
bool splitLines(std::string_view bytes, const std::function<void(std::string_view line, std::size_t number)> &onLine,
                std::string &why);

} // namespace zds4::driver::recording
