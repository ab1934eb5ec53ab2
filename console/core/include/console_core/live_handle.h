#pragma once
// Which controller a new Live window watches: the handle that a Controller
// window's pages hold, in this order: the Handle field of the page's own
// "ZDS4_GetOutAll" row (where the operator put it, or the handle copy did),
// then the handle of a successful Open, then of a successful OpenByIndex.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// text(tab, id): what the field of that page holds.
std::optional<intptr_t> ControllerHandle(const std::function<std::string(int tab, int id)>& text);
