/* Every exported function, referenced as a caller compiled against the header
 * references it. A 32-bit compiler names each reference after the function and
 * the bytes of its arguments (_ZDS4_GetCount@4); cmake/stdcall-def.cmake
 * reads those names from this object into the 32-bit import library's .def. */
#include "ZDS4_DLL.h"

#define ZDS4_EXPORT(ordinal, name) (void (*)(void))name,
void (*const zds4_imported_functions[])(void) = {
#include "exports.inc"
};
