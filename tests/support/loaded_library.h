// A shared library loaded at run time: dlopen on POSIX systems, LoadLibrary on Windows.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <string>

namespace zds4::test {

// Holds the library for the object's lifetime: pointers from symbol() are valid only until it is
// destroyed. A failed load throws nothing; it leaves module_ null and the reason in error(), and
// symbol() then returns null.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::string &path) {
#ifdef _WIN32
        module_ = LoadLibraryA(path.c_str());
        if (!module_)
            error_ = "LoadLibrary failed with error " + std::to_string(GetLastError());
#else
        // RTLD_NOW binds undefined functions here, so a missing one shows up as a load error and
        // not in the middle of a test. RTLD_LOCAL keeps the library's symbols from serving
        // libraries loaded later.
        module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module_)
            error_ = dlerror();
#endif
    }
    ~LoadedLibrary() {
        if (!module_)
            return;
#ifdef _WIN32
        FreeLibrary(module_);
#else
        dlclose(module_);
#endif
    }
    // A copy would release the same handle a second time.
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    bool loaded() const { return module_ != nullptr; }
    const std::string &error() const { return error_; }

    void *symbol(const char *name) const {
        if (!module_)
            return nullptr;
#ifdef _WIN32
        return reinterpret_cast<void *>(GetProcAddress(module_, name));
#else
        return dlsym(module_, name);
#endif
    }

#ifdef _WIN32
    // Looks up an export by number; MAKEINTRESOURCEA carries the ordinal in the name pointer.
    void *symbol(int ordinal) const {
        return module_ ? reinterpret_cast<void *>(GetProcAddress(module_, MAKEINTRESOURCEA(ordinal))) : nullptr;
    }
    HMODULE module() const { return module_; }

private:
    HMODULE module_ = nullptr;
#else
private:
    void *module_ = nullptr;
#endif
    std::string error_;
};

} // namespace zds4::test
