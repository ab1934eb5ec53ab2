// The version of the library's own file, as the maintenance entry reports it.
#pragma once

#include <cstdint>

namespace zds4 {

struct FileVersion {
    uint32_t high = 0; // major x 65536 + minor
    uint32_t low = 0;  // build x 65536 + revision
};

// Zero in both halves when the file or its version cannot be read.
FileVersion readOwnFileVersion();

} // namespace zds4
