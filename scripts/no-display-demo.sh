#!/usr/bin/env bash
# What ./run shows where the console cannot start (no display): the zds4 tool
# at work on a simulated controller, then how to start the console.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target zds4 zds4_python >/dev/null

if [ -z "${ZDS4_SIMULATOR+set}" ] && [ -z "${ZDS4_PORTS+set}" ]; then
  export ZDS4_SIMULATOR=1
fi
zds4="$build/tools/zds4/zds4"
csv=$(mktemp --suffix=.csv)
trap 'rm -f "$csv"' EXIT

show() {
  echo
  echo "\$ zds4 $*"
  "$zds4" "$@"
}

echo
echo "Meanwhile, the command-line tool reads the simulated controller:"
show list
show get HeadSetupMode --head 0          # an integer setting
show get OutReflectionRate --out 0       # a real setting
show get OutTriggerDelay --out 0         # a long setting
show get GetOutAll                       # both outputs at once
# A few hundred points, slow enough to watch the progress bar.
show buffer run --points 400 --rate 5 --csv "$csv"
echo
echo "\$ head -5 $(basename "$csv")"
head -5 "$csv"
echo
echo "More: $zds4 --help; README.md, \"From the command line\"."
echo
echo "The console itself needs a display: start ./run in a desktop session, or on a virtual display with"
echo "  xvfb-run -a ./run"
