#include "link/module_path_windows.h"

namespace zds4 {

std::wstring modulePath(HMODULE module) {
    // GetModuleFileNameW cuts the path to the buffer and says so only by
    // filling it: grow until the path fits (32767 is the longest Windows has).
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

std::wstring moduleFolder(HMODULE module) {
    std::wstring path = modulePath(module);
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    path.resize(slash + 1);
    return path;
}

} // namespace zds4
