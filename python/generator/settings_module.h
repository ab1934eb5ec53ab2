// The generated module of zds4.Device's setting methods.
#pragma once

#include <map>
#include <string>

namespace zds4::python {

// The text of zds4/_settings.py. headerComments holds the header's comment on
// each function, meanings what the codes of a setting select (may be empty).
std::string settingsModule(const std::map<std::string, std::string> &headerComments,
                           const std::map<std::string, std::string> &meanings);

} // namespace zds4::python
