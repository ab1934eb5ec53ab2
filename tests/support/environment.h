// Sets and clears environment variables on POSIX systems and on Windows alike.
#pragma once

#include <cstdlib>

namespace zds4::test {

inline void setEnv(const char *name, const char *value) {
#ifdef _WIN32
    _putenv_s(name, value); // an empty value removes the variable there
#else
    setenv(name, value, 1);
#endif
}

inline void unsetEnv(const char *name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

} // namespace zds4::test
