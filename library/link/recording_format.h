// The line format of link recordings (ZDS4_RECORD): text a person can read and
// diff, one event per line, bytes in double quotes with everything that is not
// plain printable ASCII escaped.
//
//   # zds4 link recording, format 1
//   # process 4242 started 2026-12-31T13:00:00Z
//   0.000123 SIM00001 open status=0
//   0.001042 SIM00001 exchange request="%EE#RSP562\r" write=0 reply="%EE$RSP0000363\r" read=0 write_ms=0.004 first_ms=0.210 last_ms=0.250
//   0.009000 SIM00001 exchange request="" reply="..." read=0 ...   (bytes that came with no request)
//   1.500000 SIM00001 close status=0
//
// The first number is seconds since the process began recording. write and
// read are driver statuses (read: the first read that failed, else 0);
// write_ms is how long the write took, first_ms and last_ms when the first and
// the last reply byte arrived after it (absent when none came), waited_ms how
// long reads waited in all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zds4::driver::recording {

// Bytes as a quoted text: \r \n \t \\ \" and \xNN for any other byte outside 0x20..0x7E.
std::string quoted(std::string_view bytes);
void appendQuoted(std::string &out, std::string_view bytes);
// The bytes of a quoted text that starts at text[at], and where it ends; nullopt if malformed.
std::optional<std::string> unquoted(std::string_view text, std::size_t &at);

struct Event {
    double seconds = 0;
    std::string serial;
    std::string kind; // open, exchange or close
    uint32_t status = 0; // open and close
    std::string request, reply;
    uint32_t writeStatus = 0, readStatus = 0;
    double writeMs = 0, waitedMs = 0;
    std::optional<double> firstMs, lastMs;
};

std::string formatEvent(const Event &event);
// One line of a recording; nullopt for a comment, an empty line or a malformed one.
std::optional<Event> parseEvent(std::string_view line);

} // namespace zds4::driver::recording
