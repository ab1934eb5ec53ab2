#!/usr/bin/env bash
# Runs a Windows program under Wine at a screen resolution of its own:
#   wine-run-at-dpi.sh DPI 32|64 PREFIX PROGRAM [ARGUMENTS...]
# Sets the prefix's LogPixels to DPI for the run and back to 96 after it, on
# every outcome; tests that share the prefix must not run meanwhile (CTest:
# RESOURCE_LOCK). Everything else is as wine-run.sh does it.
set -euo pipefail
dpi=$1 bits=$2 prefix=$3
shift 3
here=$(dirname "$0")
loader=wine64 server=wineserver64
[ "$bits" = 32 ] && loader=wine server=wineserver32
[ -x "/usr/lib/wine/$loader" ] && loader=/usr/lib/wine/$loader
[ -x "/usr/lib/wine/$server" ] && server=/usr/lib/wine/$server || server=wineserver
set_dpi() {
  WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    "$loader" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  # The next program starts a session of its own, which reads the resolution (and its display) afresh.
  WINEPREFIX=$prefix "$server" -w
}
# wine-run.sh makes the prefix on its first call: it must exist before its registry is changed.
if [ ! -e "$prefix/.zds4-ready" ]; then
  WINE_RUN_EXPECT= "$here/wine-run.sh" "$bits" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || true
fi
set_dpi "$dpi"
trap 'set_dpi 96' EXIT
"$here/wine-run.sh" "$bits" "$prefix" "$@"
