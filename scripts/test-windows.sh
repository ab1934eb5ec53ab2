#!/usr/bin/env bash
# Cross-builds the library, its tests, the C example and the console for 64-bit
# and 32-bit Windows and runs the tests under Wine (wine64, and the 32-bit loader
# of wine32), each bitness in fresh Wine prefixes of its build folder. The
# console's tests run on a virtual display (xvfb-run); the others need none.
# Installs MinGW-w64, GoogleTest's sources, Wine and Xvfb first when they are
# missing. Arguments go to both ctest runs. Then the release made of these
# builds (scripts/test-windows-package.sh), unless ctest arguments pick tests.
# Exit status: 0 all passed, 1 a test failed, 3 the tools could not be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! scripts/install-deps.sh g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest wine64 wine32:i386 xvfb xauth; then
  echo "test-windows.sh: installing MinGW-w64, googletest, wine64, wine32:i386 or xvfb failed" >&2
  exit 3
fi
if ! scripts/build-windows.sh; then
  echo "test-windows.sh: the cross builds failed (see above)" >&2
  exit 1
fi

status=0
for arch in x86_64 i686; do
  build=build/win-$arch
  bits=64 package=wine64
  [ "$arch" = i686 ] && bits=32 package=wine32:i386
  prefix=$PWD/$build/wineprefix
  rm -rf "$prefix" "$prefix.lock" "$prefix-console" "$prefix-console.lock"
  start=$(date +%s)
  # A loader that cannot run this bitness may exit 0 having run nothing: ask for the marker first.
  if ! scripts/wine-run.sh "$bits" "$prefix" "$build/bin/wine_marker.exe" 2>&1 | grep -q "ran as a $bits-bit Windows program"; then
    echo "test-windows.sh: $bits-bit Windows programs do not run under Wine here (is $package installed?)" >&2
    status=1
    continue
  fi
  echo "Wine prefix for $bits-bit programs ready in $(($(date +%s) - start)) s"
  # One virtual display for the run; only the console's tests use it.
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 "$@" || status=1
  # Leave no Wine server of ours behind.
  server=/usr/lib/wine/wineserver$bits
  [ -x "$server" ] || server=wineserver
  WINEPREFIX=$prefix "$server" -k 2>/dev/null || true
  WINEPREFIX=$prefix-console "$server" -k 2>/dev/null || true
done
# The release made of these builds, the zip and the MSI, as users meet them.
if [ $# -eq 0 ]; then
  scripts/test-windows-package.sh || status=1
fi
exit $status
