// The full path of a loaded module, whatever its length or characters.
#pragma once

#include <windows.h>

#include <string>

namespace zds4 {

// Empty when the path cannot be had. A null module is the program's own file.
std::wstring modulePath(HMODULE module);

// The folder of that path, with its trailing backslash; empty when unknown.
std::wstring moduleFolder(HMODULE module);

} // namespace zds4
