// The recording reader: any bytes as a recording's text, split into lines
// within the reader's limits and each parsed as an event. Every event read
// must survive being written and read again unchanged, and every quoted text
// must read back as the bytes it quoted.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/recording_format.h"
#include "link/recording_reader.h"

namespace {

using namespace zds4::driver::recording;

bool same(const Event &a, const Event &b) {
    return a.seconds == b.seconds && a.serial == b.serial && a.kind == b.kind && a.status == b.status &&
           a.request == b.request && a.reply == b.reply && a.writeStatus == b.writeStatus &&
           a.readStatus == b.readStatus && a.firstMs == b.firstMs && a.lastMs == b.lastMs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::string why;
    splitLines(bytes, [](std::string_view line, std::size_t) {
        const std::optional<Event> event = parseEvent(line);
        if (!event)
            return;
        // Times are written to the microsecond and milliseconds to three decimals: compare what was written.
        const std::optional<Event> once = parseEvent(formatEvent(*event));
        if (!once)
            std::abort();
        const std::optional<Event> twice = parseEvent(formatEvent(*once));
        if (!twice || !same(*once, *twice))
            std::abort();
    }, why);
    const std::string text = quoted(bytes);
    std::size_t at = 0;
    const std::optional<std::string> back = unquoted(text, at);
    if (!back || *back != bytes || at != text.size())
        std::abort();
    return 0;
}
