#pragma once
// How the text of a page field becomes a library argument, and back. The
// pages check nothing: a text that is not a number simply counts as 0.

#include <cstdint>
#include <string>
#include <string_view>

// Optional leading blanks, an optional minus sign, decimal digits; anything
// after the digits is ignored. Empty, not a number, or outside the signed
// 32-bit range: 0.
int32_t ReadDialogInt(std::string_view text);

// The low 8 bits of the integer, as the library's one-byte BCC flag: "257" is on, "256" off.
bool ReadBccFlag(std::string_view text);

// strtod's rules with "." as decimal point whatever the locale; stops at the
// first character that does not fit ("1,5" gives 1.0); nothing numeric gives 0.0.
double ReadReal(std::string_view text);

// Device handles travel as signed decimal numbers of the platform's handle width.
intptr_t ReadHandleValue(std::string_view text);
std::string HandleText(intptr_t handle);
