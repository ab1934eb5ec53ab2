#pragma once
// The texts the pages show for values the library hands back: reals, and
// record bytes that may hold anything, control characters included.

#include <cstdint>
#include <string>

// value in fixed notation with at least `decimals` and at most ten decimals,
// "." as decimal point whatever the locale.
std::string FormatReal(double value, int decimals);

// Appends one byte, escaped so that control characters stay visible ("\n", "\x00").
void AppendEscapedByte(std::string& text, unsigned char byte);

// The 11 bytes of one measurement text of a dual-output record, escaped.
std::string FormatMeasureRecord(const char* record);

// A 12-character rapid value text, every byte escaped.
std::string FormatRapidRecord(const char* text);

// A binary value, read as millionths: sign, at least three integer digits, six decimals.
std::string FormatBinaryValue(int32_t value);
