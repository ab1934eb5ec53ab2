// Values between the command line, files and the library: parsing what a
// user types (locale-independent, whole input or nothing) and writing what the
// controller sends in exact decimal form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zds4::cli {

// Whole text as a number, or nothing (no blanks, no trailing characters, in range).
std::optional<uint32_t> parseUnsigned(std::string_view text);
std::optional<int32_t> parseSigned(std::string_view text);
std::optional<double> parseReal(std::string_view text); // finite only, '.' as decimal mark

// A decimal text with at most six decimals as millionths ("-0.25" -> -250000).
std::optional<int64_t> parseMillionths(std::string_view text);
// A controller's fixed-point text (sign, digits, '.', six digits) as millionths.
std::optional<int64_t> fixedTextMillionths(std::string_view text);

// Millionths as a decimal with six decimals: 12345678 -> "12.345678", -250 -> "-0.000250".
std::string formatMillionths(int64_t millionths);
// A real value read from the controller, with the six decimals the controller sends.
std::string formatReal(double value);
// Millionths as the 11-character measurement text (+012.345678); nothing beyond +-999.999999.
std::optional<std::string> measurementText(int64_t millionths);

} // namespace zds4::cli
