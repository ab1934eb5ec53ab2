// Python source text of values: quoted strings and numbers as the generated
// modules write them.
#pragma once

#include <string>
#include <string_view>

namespace zds4::python {

// A double-quoted Python string literal.
std::string quoted(std::string_view text);
// A number that reads back as the same double.
std::string number(double value);

} // namespace zds4::python
