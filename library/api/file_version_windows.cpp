// Windows: the version resource of the module this code lives in.
#include "api/file_version.h"

#include <windows.h>

#include <cstdlib>

namespace zds4 {

FileVersion readOwnFileVersion() {
    FileVersion version;
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&readOwnFileVersion), &module))
        return version;
    char path[260];
    GetModuleFileNameA(module, path, sizeof path);
    path[sizeof path - 1] = '\0';
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return version;
    void *block = std::malloc(size);
    if (!block)
        return version;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    if (GetFileVersionInfoA(path, 0, size, block) &&
        VerQueryValueA(block, "\\", reinterpret_cast<void **>(&fixed), &fixedSize) && fixed &&
        fixedSize >= sizeof(VS_FIXEDFILEINFO)) {
        version.high = fixed->dwFileVersionMS;
        version.low = fixed->dwFileVersionLS;
    }
    std::free(block);
    return version;
}

} // namespace zds4
