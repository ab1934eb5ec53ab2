#!/usr/bin/env bash
# Runs a Windows program from a folder that holds nothing but it and ZDS4_DLL.dll,
# as on a PC that has nothing else of ours or of MinGW:
#   run_alone.sh FOLDER PROGRAM DLL EMULATOR...
set -euo pipefail
folder=$1 program=$2 dll=$3
shift 3
rm -rf "$folder"
mkdir -p "$folder"
cp "$program" "$dll" "$folder/"
cd "$folder"
"$@" "./$(basename "$program")"
