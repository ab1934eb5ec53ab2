#!/usr/bin/env bash
# Runs a Windows program under Wine without a display or a prompt:
#   wine-run.sh 32|64 PREFIX PROGRAM [ARGUMENTS...]
# The prefix is made on first use (wineboot -i, once, under a lock, so that
# parallel tests share it). 64-bit programs run under wine64, 32-bit ones under
# the 32-bit loader of wine32, each bitness in its own prefix.
set -euo pipefail
bits=$1 prefix=$2
shift 2
case "$bits" in
  64) loader=wine64 server=wineserver64 arch=win64 ;;
  32) loader=wine server=wineserver32 arch=win32 ;;
  *) echo "wine-run.sh: bitness must be 32 or 64, not '$bits'" >&2; exit 2 ;;
esac
# Debian installs the loaders under /usr/lib/wine; the wine package adds wrappers on PATH.
[ -x "/usr/lib/wine/$loader" ] && loader=/usr/lib/wine/$loader
[ -x "/usr/lib/wine/$server" ] && server=/usr/lib/wine/$server || server=wineserver
command -v "$loader" >/dev/null || { echo "wine-run.sh: $loader is not installed" >&2; exit 127; }

export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all
# No Mono or Gecko installer, no menu entries, no windows.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Programs with windows (the console) keep DISPLAY when WINE_RUN_DISPLAY is set (an Xvfb
# display in tests); WINE_RUN_DISPLAY=:N names the display instead.
if [ -n "${WINE_RUN_DISPLAY:-}" ]; then
  [ "$WINE_RUN_DISPLAY" != 1 ] && export DISPLAY=$WINE_RUN_DISPLAY
  [ -n "${DISPLAY:-}" ] || { echo "wine-run.sh: WINE_RUN_DISPLAY is set but there is no DISPLAY" >&2; exit 2; }
  unset WAYLAND_DISPLAY
else
  unset DISPLAY WAYLAND_DISPLAY
fi

if [ ! -e "$prefix/.zds4-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -e "$prefix/.zds4-ready" ]; then
      rm -rf "$prefix"
      "$loader" wineboot -i </dev/null >/dev/null 2>&1 || true
      "$server" -w # the registry reaches the disk when the server ends
      [ -f "$prefix/system.reg" ] || { echo "wine-run.sh: wineboot could not make $prefix" >&2; exit 1; }
      touch "$prefix/.zds4-ready"
    fi
  ) 9>"$prefix.lock"
fi
if [ -z "${WINE_RUN_EXPECT:-}" ]; then
  exec "$loader" "$@" </dev/null
fi
# WINE_RUN_EXPECT: an extended regular expression the output must match, as
# well as the exit status being 0; a loader that runs nothing may still exit 0.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
"$loader" "$@" </dev/null 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
# A loader that starts while its server is still coming up on a busy machine can end at
# once having run nothing and said nothing: that, and only that, is tried once more.
if [ "$status" = 0 ] && [ ! -s "$log" ]; then
  echo "wine-run.sh: $1 ran nothing and said nothing; starting it once more" >&2
  "$loader" "$@" </dev/null 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
fi
set -e
if ! tr -d '\r' <"$log" | grep -Eq -- "$WINE_RUN_EXPECT"; then
  echo "wine-run.sh: no line matched /$WINE_RUN_EXPECT/: the program did not run, or did not finish" >&2
  exit 1
fi
exit "$status"
