#!/usr/bin/env bash
# Checks a cross-built ZDS4_DLL.dll from its PE tables, without running it:
#   check-windows-build.sh OBJDUMP NM DLL IMPORT_LIBRARY [PROGRAM...]
# - the DLL exports every function of library/exports.inc at its ordinal, and nothing else;
# - the DLL imports system DLLs only, the programs those and ZDS4_DLL.dll (a PC
#   without MinGW has nothing else);
# - a 32-bit import library carries the decorated names (_imp__Name@bytes) that
#   callers compiled against ZDS4_DLL.h ask for, one for every exported function.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
objdump=$1 nm=$2 dll=$3 implib=$4
shift 4

# The DLLs every Windows PC has; nothing else may be imported. Programs with
# windows (the console) may also take the user interface's own.
system_dlls='^(kernel32|version|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll$'
ui_dlls='^(user32|gdi32|comctl32|comdlg32|shell32|advapi32)\.dll$'

status=0
fail() { echo "FAIL: $*"; status=1; }

expected=$(sed -n 's/^ZDS4_EXPORT(\([0-9]*\), *\([A-Za-z0-9_]*\)).*/\1 \2/p' "$src/library/exports.inc" | sort)
[ "$(echo "$expected" | wc -l)" -eq 126 ] || fail "exports.inc does not list 126 functions"

# objdump lists "[ordinal - base] name"; the base is 1.
exported=$("$objdump" -p "$dll" |
  sed -n 's/^\t\[ *\([0-9]*\)\] \([A-Za-z0-9_@]*\)$/\1 \2/p' | awk '{print $1 + 1, $2}' | sort)
if [ "$exported" != "$expected" ]; then
  fail "$(basename "$dll") does not export exactly the listed functions at their ordinals:"
  diff <(echo "$expected") <(echo "$exported") | head -20
else
  echo "$(basename "$dll"): $(echo "$exported" | wc -l) functions at their ordinals"
fi

for file in "$dll" "$@"; do
  imports=$("$objdump" -p "$file" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$imports" ] || fail "$(basename "$file") has no import table"
  allowed=$system_dlls
  [ "$file" = "$dll" ] || allowed="$system_dlls|$ui_dlls|^zds4_dll\.dll\$"
  foreign=$(echo "$imports" | grep -Ev "$allowed" || true)
  if [ -n "$foreign" ]; then
    fail "$(basename "$file") imports DLLs a plain Windows PC does not have:" $foreign
  else
    echo "$(basename "$file") imports only:" $imports
  fi
done

if "$objdump" -f "$dll" | grep -q 'pei-i386'; then
  names=$(sed -n 's/^ZDS4_EXPORT([0-9]*, *\([A-Za-z0-9_]*\)).*/\1/p' "$src/library/exports.inc" | sort)
  decorated=$("$nm" "$implib" | sed -n 's/^[0-9a-f]* I __imp__\(ZDS4_[A-Za-z0-9_]*\)@[0-9]*$/\1/p' | sort -u)
  if [ "$decorated" != "$names" ]; then
    fail "$(basename "$implib") lacks decorated names (Name@bytes) of:"
    comm -23 <(echo "$names") <(echo "$decorated") | head -20
  else
    echo "$(basename "$implib"): $(echo "$decorated" | wc -l) decorated stdcall names"
  fi
fi
exit $status
