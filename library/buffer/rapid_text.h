// The rapid form of buffered data: splitting a reply into fixed-width value
// texts and adding the differences up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zds4::buffer {

// Whether rapid reply data (the characters after the reply head, BCC field and
// CR included) holds exactly the first value and n - 1 difference fields.
bool isRapidData(const char *in, std::size_t length, uint32_t n);

// Splits data that isRapidData accepts into n value texts of 12 characters at
// out: the first value, then the n - 1 difference fields, as received or, when
// absolute, as the running sums from the first value on (each difference read
// as its text reads, added in double precision, written as formatRapidValue
// writes). Other data of at least 14 characters gives texts of no meaning,
// but no access outside the data and the n texts.
void writeRapidTexts(const char *in, std::size_t length, uint32_t n, char *out, bool absolute);

// A value text read as a number, as strtod would read it.
double rapidTextValue(const char *text);

// Writes x as printf's "%+012.6lf" writes it, keeping the sign, the four
// integer digits next to the point, the point and six decimals.
void formatRapidValue(double x, char *out);

} // namespace zds4::buffer
