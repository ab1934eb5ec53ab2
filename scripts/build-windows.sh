#!/usr/bin/env bash
# Cross-builds ZDS4_DLL.dll for 32-bit and 64-bit Windows with MinGW-w64.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-i686 g++-mingw-w64-x86-64
for arch in i686 x86_64; do
  cmake -S . -B "build/win-$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" -DZDS4_BUILD_TESTS=OFF -DZDS4_BUILD_CONSOLE=OFF
  cmake --build "build/win-$arch" --target ZDS4_DLL
done
ls -l build/win-*/library/ZDS4_DLL.dll
