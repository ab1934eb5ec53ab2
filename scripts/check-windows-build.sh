#!/usr/bin/env bash
# Cross-builds ZDS4_DLL.dll for 32-bit and 64-bit Windows into the folder given
# and checks that it exports every function of library/exports.inc at its
# ordinal. Exits 77 (skipped) when MinGW-w64 is not installed.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
for arch in i686 x86_64; do
  command -v "$arch-w64-mingw32-g++-posix" >/dev/null || { echo "MinGW-w64 ($arch) not installed"; exit 77; }
done
expected=$(sed -n 's/^ZDS4_EXPORT(\([0-9]*\), *\([A-Za-z0-9_]*\)).*/\1 \2/p' "$src/library/exports.inc" | sort)
for arch in i686 x86_64; do
  build="$out/win-$arch"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64-$arch.cmake" \
    -DZDS4_BUILD_TESTS=OFF -DZDS4_BUILD_CONSOLE=OFF -DZDS4_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --target ZDS4_DLL >/dev/null
  # objdump lists "[ordinal - base] name"; the base is 1.
  exported=$("$arch-w64-mingw32-objdump" -p "$build/library/ZDS4_DLL.dll" |
    sed -n 's/^\t\[ *\([0-9]*\)\] \(ZDS4_[A-Za-z0-9_]*\)$/\1 \2/p' | awk '{print $1 + 1, $2}' | sort)
  if [ "$exported" != "$expected" ]; then
    echo "ZDS4_DLL.dll ($arch) does not export the listed functions at their ordinals:"
    diff <(echo "$expected") <(echo "$exported") | head -20
    exit 1
  fi
  echo "ZDS4_DLL.dll ($arch): $(echo "$exported" | wc -l) functions at their ordinals"
done
