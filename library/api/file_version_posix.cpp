// POSIX: the version recorded in the library's file at build time, found
// through dladdr.
#include "api/file_version.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "build_config.h"

namespace zds4 {
namespace {

// The version recorded in the library's file when it was built. The scan
// takes its key from this array, so the key appears in the file only here.
[[gnu::used]] const char kVersionMarker[] = "ZDS4_FILE_VERSION=" ZDS4_VERSION_TEXT;
constexpr std::size_t kKeySize = sizeof("ZDS4_FILE_VERSION=") - 1;

// "major.minor.build.revision" followed by a NUL, each part below 65536.
bool parseVersion(std::string_view text, FileVersion &out) {
    uint32_t parts[4] = {};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t first = at;
        uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 5)
            value = value * 10 + static_cast<uint32_t>(text[at++] - '0');
        if (at == first || value > 0xFFFF || at >= text.size() || text[at] != (i < 3 ? '.' : '\0'))
            return false;
        parts[i] = value;
        ++at;
    }
    out.high = parts[0] << 16 | parts[1];
    out.low = parts[2] << 16 | parts[3];
    return true;
}

// Looks for the marker in the file, in chunks that overlap by the longest
// marker so that one lying across two chunks is found too.
bool scanForVersion(std::FILE *file, char *buffer, std::size_t chunk, FileVersion &out) {
    constexpr std::size_t kLongest = kKeySize + 24;
    const std::string_view key(kVersionMarker, kKeySize);
    std::size_t kept = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer + kept, 1, chunk - kLongest, file);
        const std::size_t size = kept + got;
        const std::string_view window(buffer, size);
        for (std::size_t at = window.find(key); at != std::string_view::npos; at = window.find(key, at + 1))
            if (parseVersion(window.substr(at + kKeySize), out))
                return true;
        if (got == 0)
            return false;
        kept = std::min(size, kLongest);
        std::memmove(buffer, buffer + size - kept, kept);
    }
}

} // namespace

FileVersion readOwnFileVersion() {
    FileVersion version;
    Dl_info info{};
    if (dladdr(static_cast<const void *>(kVersionMarker), &info) == 0 || !info.dli_fname)
        return version;
    constexpr std::size_t kChunk = 1 << 16;
    char *buffer = static_cast<char *>(std::malloc(kChunk));
    std::FILE *file = buffer ? std::fopen(info.dli_fname, "rb") : nullptr;
    if (file) {
        if (!scanForVersion(file, buffer, kChunk, version))
            version = FileVersion{};
        std::fclose(file);
    }
    std::free(buffer);
    return version;
}

} // namespace zds4
