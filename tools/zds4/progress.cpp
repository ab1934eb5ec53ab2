#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zds4::cli {
namespace {

std::string clock(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%02ld:%02ld", s / 60, s % 60);
    return text;
}

} // namespace

std::string progressLine(uint32_t stored, uint32_t asked, double elapsed, unsigned width) {
    const uint32_t shown = std::min(stored, asked);
    const unsigned filled = asked ? static_cast<unsigned>(static_cast<uint64_t>(shown) * width / asked) : width;
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal prepended to a temporary string.
    std::string line = "[";
    line.append(filled, '#').append(width - filled, '.').append("]  ");
    char counts[64];
    std::snprintf(counts, sizeof counts, "%u / %u points  ", shown, asked);
    line += counts;
    line += clock(elapsed) + " elapsed";
    if (shown > 0 && shown < asked)
        line += "  ~" + clock(elapsed * (asked - shown) / shown) + " left";
    return line;
}

void ProgressBar::update(uint32_t stored, uint32_t asked, double elapsed) {
    if (!enabled_)
        return;
    // Erase to the end of the line: the new text may be shorter than the last.
    o_.err << '\r' << progressLine(stored, asked, elapsed) << "\x1b[K" << std::flush;
    drawn_ = true;
}

void ProgressBar::finish() {
    if (drawn_)
        o_.err << '\n' << std::flush;
    drawn_ = false;
}

} // namespace zds4::cli
