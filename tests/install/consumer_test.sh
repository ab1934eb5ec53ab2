#!/usr/bin/env bash
# Installs a built tree into a temporary prefix, checks what lands there, then
# builds and runs a C and a C++ consumer against it: once found with
# find_package(ZDS4_DLL), once with pkg-config.
#   consumer_test.sh BUILD_DIR SOURCE_DIR C_COMPILER CXX_COMPILER "FLAGS" GENERATOR WITH_CONSOLE
set -euo pipefail
build=$1 src=$2 cc=$3 cxx=$4 flags=$5 generator=$6 console=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
consumer=$src/tests/install/consumer

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
lib=$(find "$prefix" -name 'libZDS4_DLL.so.*.*.*' -type f | head -n 1)
[ -n "$lib" ] || fail "the library was not installed"
libdir=$(dirname "$lib")
soname=$(objdump -p "$lib" | sed -n 's/^ *SONAME *//p')
[ -L "$libdir/$soname" ] || fail "no soname link $soname"
[ -L "$libdir/libZDS4_DLL.so" ] || fail "no development link libZDS4_DLL.so"
[ "$(readlink -f "$libdir/libZDS4_DLL.so")" = "$(readlink -f "$lib")" ] || fail "libZDS4_DLL.so points elsewhere"
[ -f "$prefix/include/ZDS4_DLL.h" ] || fail "ZDS4_DLL.h was not installed"
! grep -rq zds4_build_options "$prefix/lib" || fail "the package hands the project's build options to its users"
[ -x "$prefix/bin/zds4-sim" ] || fail "zds4-sim was not installed"
"$prefix/bin/zds4-sim" --help >/dev/null || fail "the installed zds4-sim --help failed"
[ -x "$prefix/bin/zds4" ] || fail "zds4 was not installed"
[ -f "$prefix/share/bash-completion/completions/zds4" ] || fail "the bash completion of zds4 was not installed"
# Beside the library, which it finds by its run path.
listed=$(env -u LD_LIBRARY_PATH ZDS4_SIMULATOR=1 ZDS4_PORTS= "$prefix/bin/zds4" list) || fail "the installed zds4 list failed"
[ "$listed" = "$(printf '0\tSIM00001')" ] || fail "the installed zds4 listed: $listed"
if [ "$console" = 1 ]; then
  [ -x "$prefix/bin/ZDS4_DLL_SAMPLE" ] || fail "the console was not installed"
  # It must find the installed library by its run path, without LD_LIBRARY_PATH.
  loaded=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/ZDS4_DLL_SAMPLE" | sed -n 's/^\t*libZDS4_DLL[^ ]* => \([^ ]*\) .*/\1/p')
  [ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$lib")" ] ||
    fail "the installed console does not load the installed library (it loads '${loaded}')"
fi

export ZDS4_SIMULATOR=1 ZDS4_PORTS=
run() { # program, expected start of its output
  local out
  out=$("$1") || fail "$1 failed: $out"
  case "$out" in "$2"*) ;; *) fail "$1 printed: $out" ;; esac
}

cmake -S "$consumer" -B "$work/by-cmake" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/by-cmake" >/dev/null
run "$work/by-cmake/consumer_c" "C consumer: SIM00001 sampling cycle"
run "$work/by-cmake/consumer_cpp" "C++ consumer: OUT1 "

export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion zds4_dll)" = "$(sed -n 's/^project(ZDS4 VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")" ] ||
  fail "zds4_dll.pc has the wrong version"
# shellcheck disable=SC2086 # the flags are words
"$cc" $flags "$consumer/consumer.c" $(pkg-config --cflags --libs zds4_dll) -o "$work/pc_c"
# shellcheck disable=SC2086
"$cxx" $flags "$consumer/consumer.cpp" $(pkg-config --cflags --libs zds4_dll) -o "$work/pc_cpp"
export LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
run "$work/pc_c" "C consumer: SIM00001 sampling cycle"
run "$work/pc_cpp" "C++ consumer: OUT1 "
echo "installed tree and both consumers, by find_package and by pkg-config: fine"
