#!/usr/bin/env bash
# Cross-builds ZDS4_DLL.dll, its import library, the C example and the tests
# for 32-bit and 64-bit Windows with MinGW-w64, one CMake build per bitness:
# build/win-i686 and build/win-x86_64, everything in their bin/ folders.
# Arguments go to the build step, for example: scripts/build-windows.sh --target ZDS4_DLL
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest
for arch in i686 x86_64; do
  cmake --no-warn-unused-cli -S . -B "build/win-$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" -DZDS4_BUILD_CONSOLE=OFF -DZDS4_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "build/win-$arch" -j "$(nproc)" "$@"
done
ls -l build/win-*/bin/ZDS4_DLL.dll build/win-*/library/libZDS4_DLL.dll.a
