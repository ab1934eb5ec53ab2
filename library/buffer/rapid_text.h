// The rapid form of buffered data: splitting a reply into fixed-width value
// texts and adding the differences up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zds4::buffer {

// Splits rapid reply data (the characters after the reply head, BCC field and
// CR included, at least 14) into n value texts of 12 characters at out: the
// first value, then exactly n - 1 difference fields, as received or, when
// absolute, as the running sums from the first value on (each difference read
// as its text reads, added in double precision, written as formatRapidValue
// writes). False when the data does not hold exactly that; out then holds
// whatever was written. A null out only checks the form.
bool parseRapidData(const char *in, std::size_t length, uint32_t n, char *out, bool absolute);

// A value text read as a number, as strtod would read it.
double rapidTextValue(const char *text);

// Writes x as printf's "%+012.6lf" writes it, keeping the sign, the four
// integer digits next to the point, the point and six decimals.
void formatRapidValue(double x, char *out);

} // namespace zds4::buffer
