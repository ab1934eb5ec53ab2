#pragma once
// TEMPORARY stand-in until the call harness's text routines land; replaced at the merge.

#include <string>

void AppendEscapedByte(std::string& text, unsigned char byte);
std::string FormatMeasureRecord(const char* record);
