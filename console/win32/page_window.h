#pragma once
// One page of a Controller window: a modeless child dialog built from the
// page's table, whose buttons call the core's handlers on its fields.

#include "console_core/page_table.h"

#include <windows.h>

namespace page_window {

// Creates the page hidden, as a child of parent (the tab control); controller
// is the Controller window that the page asks for the handle copy.
HWND Create(HWND parent, HWND controller, PageTable table);

// The editable Handle fields of the page, for the handle copy.
const std::vector<int>& HandleFields(HWND page);

// True while a buffering procedure runs in any page of the program.
bool ProcedureRunning();

}  // namespace page_window
