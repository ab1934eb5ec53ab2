// Windows: the version resource of the module this code lives in, found by
// its wide-character path, so that a folder outside the ANSI code page or a
// path beyond 259 characters still reads.
#include "api/file_version.h"

#include <windows.h>

#include <memory>
#include <new>
#include <string>

#include "link/module_path_windows.h"

namespace zds4 {

FileVersion readOwnFileVersion() {
    FileVersion version;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&readOwnFileVersion), &module))
        return version;
    const std::wstring path = modulePath(module);
    if (path.empty())
        return version;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return version;
    const std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size]);
    if (!block)
        return version;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    if (GetFileVersionInfoW(path.c_str(), 0, size, block.get()) &&
        VerQueryValueW(block.get(), L"\\", reinterpret_cast<void **>(&fixed), &fixedSize) && fixed &&
        fixedSize >= sizeof(VS_FIXEDFILEINFO)) {
        version.high = fixed->dwFileVersionMS;
        version.low = fixed->dwFileVersionLS;
    }
    return version;
}

} // namespace zds4
