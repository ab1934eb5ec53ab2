#!/usr/bin/env bash
# What ./run shows where the console cannot start (no display): the zds4 tool
# at work on a simulated controller, then how to start the console. Every
# command it shows can be copied and run from the repository's folder as it
# stands. ZDS4_DEMO_TOOL names a zds4 already built (the tests' own), so that
# nothing is installed or built here.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
zds4="${ZDS4_DEMO_TOOL:-}"
if [ -z "$zds4" ]; then
  scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "$(nproc)" --target zds4 zds4-sim zds4_python >/dev/null
  zds4="$build/tools/zds4/zds4"
fi
[ -x "$zds4" ] || { echo "no-display-demo: no zds4 at $zds4" >&2; exit 1; }

if [ -z "${ZDS4_SIMULATOR+set}" ] && [ -z "${ZDS4_PORTS+set}" ]; then
  export ZDS4_SIMULATOR=1
fi
# The points stay where the shown commands find them (build/ is not part of the sources).
mkdir -p "$build"
csv="$build/demo-points.csv"

show() {
  echo
  echo "\$ $zds4 $*"
  "$zds4" "$@"
}

echo
echo "Meanwhile, the command-line tool reads the simulated controller:"
echo
if [ -n "${ZDS4_PORTS+set}" ]; then
  echo "\$ export ZDS4_PORTS=$ZDS4_PORTS"
else
  echo "\$ export ZDS4_SIMULATOR=$ZDS4_SIMULATOR"
fi
show list
show get HeadSetupMode --head 0          # an integer setting
show get OutReflectionRate --out 0       # a real setting
show get OutTriggerDelay --out 0         # a long setting
show get GetOutAll                       # both outputs at once
# A few hundred points, slow enough to watch the progress bar.
show buffer run --points 400 --rate 5 --csv "$csv"
echo
echo "\$ head -5 $csv"
head -5 "$csv"
echo
echo "More: $zds4 --help; docs/cli.md."
echo
echo "The console itself needs a display: start ./run in a desktop session, or on a virtual display with"
echo "  xvfb-run -a ./run"
