#!/usr/bin/env bash
# Pictures of every page of the Windows console at its default size, under Wine
# on a 1280x1024 virtual display at 96 DPI, into docs/screenshots (PNG files,
# windows-tab-00.png ... windows-tab-18.png). Needs the 64-bit Windows build
# (scripts/build-windows.sh); takes about half a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/win-x86_64
out=$PWD/docs/screenshots
[ -x "$build/bin/console_outside_tests.exe" ] || { echo "windows-screenshots.sh: build $build first (scripts/build-windows.sh)" >&2; exit 2; }
mkdir -p "$out"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
ZDS4_SCREENSHOTS="Z:${shots//\//\\}" ZDS4_SIMULATOR=1 ZDS4_PORTS= WINE_RUN_DISPLAY=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/wine-run.sh 64 "$PWD/$build/wineprefix-console" "$build/bin/console_outside_tests.exe" \
  --gtest_filter='*EveryPageFitsAtTheDefaultSize*' >/dev/null
python3 scripts/bmp-to-png.py "$shots"/*.bmp
for picture in "$shots"/tab-*.png; do
  cp "$picture" "$out/windows-$(basename "$picture")"
done
ls "$out"/windows-tab-*.png | wc -l | xargs echo "windows-screenshots.sh: pictures written to $out:"
