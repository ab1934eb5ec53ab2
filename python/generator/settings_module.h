// The generated module of zds4.Device's setting methods.
#pragma once

#include <string>

#include "zds4_model/model.h"

namespace zds4::python {

// The text of zds4/_settings.py: a method per setting function of the model, its docstring the
// header's comment with the limits, mnemonics and value meanings.
std::string settingsModule(const model::Interface &api);

} // namespace zds4::python
