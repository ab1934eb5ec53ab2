// What the model's sources share among themselves.
#pragma once

#include "zds4_model/model.h"

namespace zds4::model {

// The interface from the declarations and the tables alone.
Interface buildInterface();

} // namespace zds4::model
