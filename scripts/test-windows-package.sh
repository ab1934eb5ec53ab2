#!/usr/bin/env bash
# Tests the Windows release as its users meet it, under Wine. Makes the zip and
# the MSI (scripts/package-windows.sh) from the build trees of
# scripts/build-windows.sh, then:
# - the zip holds the SDK's files, where a Windows developer looks for them;
# - per bitness, from the unpacked zip alone: a C program compiled for the MSVC
#   ABI (clang --target=...-pc-windows-msvc) and linked by lld-link against
#   lib/ARCH/ZDS4_DLL.lib, run from a folder holding only it and the DLL; the
#   MinGW one-liner of examples/README.txt and its CMakeLists.txt; and zds4.exe (list, get, a refused
#   set, --json, a buffering cycle into a CSV file of a non-ASCII name, a
#   recording and its replay), on a simulated controller and through the
#   stand-in vendor driver; Ctrl-C during a cycle on a console;
# - the MSI in a fresh 64-bit prefix: an older build installed, this one over
#   it (one product left, of this version), the installed console's self-test
#   and the installed zds4.exe of both bitnesses, then msiexec /x leaving no
#   file in the install folder and no shortcut; and the same MSI installed
#   into Program Files of 32-bit Windows and taken away again.
# Exit status: 0 all passed, 1 a check failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh clang lld llvm unzip xvfb xauth >/dev/null

start=$(date +%s)
scripts/package-windows.sh >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win-x86_64/CMakeCache.txt)
name=zds4-sdk-$version-windows
zip=dist/$name.zip msi=dist/zds4-$version.msi
echo "package: zip and MSI made in $(($(date +%s) - start)) s"

failures=0
section() { echo "$* (at $(($(date +%s) - start)) s)"; }
pass() { echo "  ok: $*"; }
fail() { echo "  FAIL: $*"; failures=$((failures + 1)); }

work=build/package-windows/test
rm -rf "$work"
mkdir -p "$work"
unzip -q "$zip" -d "$work"
sdk=$work/$name

section "The zip's layout"
expected="CHANGELOG.md LICENSE.txt include/ZDS4_DLL.h dotnet/Korveth.Zds4.dll dotnet/Korveth.Zds4.xml docs/html/index.html
  examples/quickstart.c examples/Quickstart.cs examples/CMakeLists.txt examples/README.txt"
for dir in x86 x64; do
  expected+=" lib/$dir/ZDS4_DLL.lib lib/$dir/libZDS4_DLL.dll.a lib/$dir/ZDS4_DLL.def"
  expected+=" bin/$dir/ZDS4_DLL.dll bin/$dir/ZDS4_DLL_SAMPLE.exe bin/$dir/zds4.exe"
done
for file in $expected; do
  [ -s "$sdk/$file" ] || fail "$name/$file is missing"
done
# Nothing else, but the reference's own pages.
extra=$(cd "$sdk" && find . -type f ! -path './docs/html/*' | sed 's|^\./||' | sort |
  comm -23 - <(tr ' ' '\n' <<<"$expected" | sed '/^$/d' | sort))
[ -z "$extra" ] && pass "the SDK's files, and nothing else" || fail "files the SDK should not hold:" $extra
grep -q "$version" "$sdk/CHANGELOG.md" && pass "the change log names $version" || fail "the change log lacks $version"
# Each bitness's files are of that bitness.
for pair in x86:i386 x64:x86-64; do
  dir=${pair%%:*} format=${pair#*:}
  for exe in ZDS4_DLL.dll ZDS4_DLL_SAMPLE.exe zds4.exe; do
    objdump -f "$sdk/bin/$dir/$exe" 2>/dev/null | grep -q "pei-$format" || fail "bin/$dir/$exe is not pei-$format"
  done
  strings -el "$sdk/bin/$dir/zds4.exe" | grep -qx "$version" || fail "bin/$dir/zds4.exe has no version block of $version"
done

# Runs a Windows program of the given bitness under Wine; everything it printed, without CRs.
# Through a file, not a pipe: a Wine server started by the program keeps what it
# inherited open for seconds after, and a reader of a pipe would wait for it.
log=$root/$work/wine.log
wine_out() {
  local bits=$1 prefix=$2 status=0
  shift 2
  # Appended to: a program that zds4.exe starts writes into the same file, each at the end.
  : >"$log"
  "$root/scripts/wine-run.sh" "$bits" "$prefix" "$@" >>"$log" 2>&1 || status=$?
  tr -d '\r' <"$log"
  return $status
}

# zds4.exe cases: exit status | what the output must hold (extended regex) | arguments
zds4_cases() {
  local serial=$1 folder=$2
  cat <<CASES
0|^0	$serial\$|list
0|^\[\{"index": 0, "serial": "$serial"\}\]\$|--json list
0|^[01]\$|get HeadSetupMode --head 0
0|"function": "ZDS4_HeadSetupMode", "head": 0, "value": [01]|--json get HeadSetupMode
0|^OUT1 -?[0-9.]+  OUT2 -?[0-9.]+\$|measure
2|ZDS4_HeadSetupMode: invalid parameter: 7 is outside the limits 0 to 1 \(result 5\)|set HeadSetupMode 7
2|"status": 2, "function": "ZDS4_HeadSetupMode", "result": 5|--json set HeadSetupMode 7
3|no controller with serial number NOPE|--device NOPE get HeadSetupMode
0|final data point 50, 50 points written to Punkte ä.csv|buffer run --points 50 --poll 10 --csv Punkte ä.csv
0|^\$|limit get upper1 $folder/Grenzen.csv
CASES
  # A replay lists its controllers after those of a driver: recorded on the simulated one only.
  # (The library names the file in its report in the ANSI code page, hence no name matched.)
  [ "$serial" = SIM00001 ] && cat <<CASES
0|^[01]\$|record Aufnahme-ä.txt -- zds4.exe get HeadSetupMode
0|replayed 1 of 1 recorded exchanges of .*; every request matched|replay --check Aufnahme-ä.txt -- zds4.exe get HeadSetupMode
CASES
  return 0
}

# zds4.exe from a folder of its own: the cases, then the CSV file the cycle wrote.
check_zds4() {
  local bits=$1 prefix=$2 folder=$3 serial=$4 what=$5
  local status pattern arguments output got
  echo old >"$folder/Punkte ä.csv" # replaced whole, never appended to
  while IFS='|' read -r status pattern arguments; do
    local argv=()
    # Arguments split at spaces, but the CSV name keeps its own.
    if [[ $arguments == *"--csv Punkte ä.csv" ]]; then
      read -r -a argv <<<"${arguments% Punkte ä.csv}"
      argv+=("Punkte ä.csv")
    else
      read -r -a argv <<<"$arguments"
    fi
    got=0
    output=$(cd "$folder" && wine_out "$bits" "$root/$prefix" ./zds4.exe "${argv[@]}") || got=$?
    if [ "$got" = "$status" ] && LC_ALL=C grep -Eq -- "$pattern" <<<"$output"; then
      pass "$what: zds4 $arguments"
    else
      fail "$what: zds4 $arguments: exit $got (expected $status), output: $output"
    fi
  done < <(zds4_cases "$serial" "$root/$folder")
  local csv="$folder/Punkte ä.csv"
  if [ "$(head -1 "$csv")" = point,value ] && [ "$(wc -l <"$csv")" -eq 51 ] && ! grep -q old "$csv" &&
    [ -z "$(find "$folder" -name '*.tmp')" ]; then
    pass "$what: the CSV file replaced whole (header and 50 points), nothing left beside it"
  else
    fail "$what: the CSV file: $(head -3 "$csv"); $(ls "$folder")"
  fi
}

for arch in x86_64 i686; do
  if [ "$arch" = x86_64 ]; then bits=64 dir=x64 machine=i386:x86-64; else bits=32 dir=x86 machine=i386; fi
  section "$bits-bit: from the unpacked zip"
  prefix=build/win-$arch/wineprefix
  bin=$sdk/bin/$dir
  # One Wine server for the whole section: none ends and starts between two programs.
  output=$(wine_out "$bits" "$root/$prefix" "$bin/zds4.exe" --version) || true
  [ "$output" = "zds4 $version" ] && pass "zds4.exe --version: $output" || fail "zds4.exe --version: $output"
  wineserver=/usr/lib/wine/wineserver$bits
  [ -x "$wineserver" ] || wineserver=wineserver
  WINEPREFIX=$root/$prefix "$wineserver" -p >/dev/null 2>&1 || true

  # The MSVC-ABI consumer, with a kernel32.lib of the three calls it makes.
  made=$work/$dir/made
  mkdir -p "$made"
  if [ "$dir" = x86 ]; then
    llvm-dlltool -m "$machine" -k -d tests/windows/package/kernel32.def -l "$made/kernel32.lib"
  else
    sed 's/@[0-9]*$//' tests/windows/package/kernel32.def >"$made/kernel32.def"
    llvm-dlltool -m "$machine" -d "$made/kernel32.def" -l "$made/kernel32.lib"
  fi
  alone=$work/$dir/consumer
  mkdir -p "$alone"
  if clang --target="$arch-pc-windows-msvc" -ffreestanding -O2 -Wall -Wextra -Werror -I "$sdk/include" \
      -c tests/windows/package/msvc_consumer.c -o "$made/consumer.obj" &&
    lld-link -nologo -entry:consumerMain -subsystem:console -nodefaultlib -out:"$alone/consumer.exe" \
      "$made/consumer.obj" "$sdk/lib/$dir/ZDS4_DLL.lib" "$made/kernel32.lib"; then
    cp "$bin/ZDS4_DLL.dll" "$alone/"
    output=$(cd "$alone" && ZDS4_SIMULATOR=1 wine_out "$bits" "$root/$prefix" ./consumer.exe) || true
    grep -q '^consumer: ok$' <<<"$output" && pass "MSVC-ABI program linked against lib/$dir/ZDS4_DLL.lib runs" ||
      fail "MSVC-ABI program against lib/$dir/ZDS4_DLL.lib: $output"
  else
    fail "clang in MSVC mode or lld-link could not build the program against lib/$dir/ZDS4_DLL.lib"
  fi

  # The MinGW one-liner of examples/README.txt, with the SDK's libZDS4_DLL.dll.a.
  mingw=$work/$dir/mingw
  mkdir -p "$mingw"
  if (cd "$sdk/examples" && "$arch-w64-mingw32-gcc" -Wall -I../include quickstart.c -L"../lib/$dir" -lZDS4_DLL \
      -o "$root/$mingw/quickstart.exe"); then
    cp "$bin/ZDS4_DLL.dll" "$mingw/"
    output=$(cd "$mingw" && ZDS4_SIMULATOR=1 wine_out "$bits" "$root/$prefix" ./quickstart.exe) || true
    grep -q '100 points' <<<"$output" && pass "examples/quickstart.c built by the MinGW one-liner runs" ||
      fail "examples/quickstart.c by MinGW: $output"
  else
    fail "the MinGW one-liner could not build examples/quickstart.c"
  fi

  # examples/CMakeLists.txt, as a MinGW user's CMake takes it.
  cmake_build=$work/$dir/cmake
  if cmake -S "$sdk/examples" -B "$cmake_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" \
      >/dev/null && cmake --build "$cmake_build" >/dev/null; then
    output=$(cd "$cmake_build" && ZDS4_SIMULATOR=1 wine_out "$bits" "$root/$prefix" ./quickstart.exe) || true
    grep -q '100 points' <<<"$output" && pass "examples/CMakeLists.txt builds a quickstart that runs beside its DLL" ||
      fail "the quickstart of examples/CMakeLists.txt: $output"
  else
    fail "examples/CMakeLists.txt does not build with MinGW-w64"
  fi

  simulated=$work/$dir/simulated
  mkdir -p "$simulated"
  cp "$bin/zds4.exe" "$bin/ZDS4_DLL.dll" "$simulated/"
  ZDS4_SIMULATOR=1 check_zds4 "$bits" "$prefix" "$simulated" SIM00001 "simulated controller"

  # Ctrl-C during a cycle: buffering stopped, exit 130, no file left. A console
  # is needed, which Wine gives a program on a terminal: script(1) makes one.
  interrupted=$work/$dir/interrupt
  mkdir -p "$interrupted"
  cp "$bin/zds4.exe" "$bin/ZDS4_DLL.dll" "$interrupted/"
  "$arch-w64-mingw32-gcc" -O2 -Wall tests/windows/package/interrupt_zds4.c -o "$interrupted/interrupt_zds4.exe"
  loader=/usr/lib/wine/wine64
  [ "$bits" = 32 ] && loader=/usr/lib/wine/wine
  (cd "$interrupted" && ZDS4_SIMULATOR=1 WINEPREFIX=$root/$prefix WINEDEBUG=-all \
    timeout 120 script -qec "$loader ./interrupt_zds4.exe" /dev/null >"$log" 2>&1) || true
  # The terminal's escapes and CRs away.
  output=$(sed -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$log" | tr -d '\r')
  if grep -q 'zds4: interrupted; buffering stopped' <<<"$output" && grep -q 'zds4 exit 130' <<<"$output" &&
    [ -z "$(find "$interrupted" -name 'cut.csv*')" ]; then
    pass "Ctrl-C during a cycle: buffering stopped, exit 130, no file left"
  else
    fail "Ctrl-C during a cycle: $output; $(ls "$interrupted")"
  fi

  # The stand-in vendor driver serves one controller, SA000001, beside the program.
  vendor=$work/$dir/vendor
  mkdir -p "$vendor"
  cp "$bin/zds4.exe" "$bin/ZDS4_DLL.dll" "build/win-$arch/tests/windows/vendor/ftd2xx.dll" "$vendor/"
  ZDS4_SIMULATOR= check_zds4 "$bits" "$prefix" "$vendor" SA000001 "vendor driver"
  WINEPREFIX=$root/$prefix "$wineserver" -k 2>/dev/null || true
done

section "The MSI in a fresh 64-bit prefix"
prefix=$root/build/win-x86_64/wineprefix-msi
rm -rf "$prefix" "$prefix.lock"
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=wineserver
windows_path() { echo "Z:${1//\//\\}"; }
msiexec() { scripts/wine-run.sh 64 "$prefix" msiexec "$@" >/dev/null 2>&1; }
# The versions that Add/Remove Programs lists for ZDS4, one a line (a 32-bit
# package's entries are in the 32-bit view of the registry).
listed_versions() {
  wine_out 64 "$prefix" reg query 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall' /s |
    awk '/^HKEY_/ { ours = 0 } /^ +DisplayName +REG_SZ +Korveth ZDS4 / { ours = 1 }
      /^ +DisplayVersion +REG_SZ / { version = $3 } ours && version != "" { print version; ours = 0; version = "" }'
}
installed="$prefix/drive_c/Program Files (x86)/Korveth/ZDS4"

# The previous build: the same files under a lower version, as an older release would be:
# the fourth field one lower, as a release usually goes (Windows Installer compares
# only three fields), and a package of an older third field, which must not replace this one.
IFS=. read -r major minor patch fourth <<<"$version"
if [ "$patch" -gt 0 ]; then line=$major.$minor.$((patch - 1)); else line=$major.$((minor - 1)).0; fi
if [ "${fourth:-0}" -gt 0 ]; then older=$major.$minor.$patch.$((fourth - 1)); else older=$line; fi
older_msi=$work/zds4-$older.msi line_msi=$work/zds4-$line.msi
for pair in "$older:$older_msi" "$line:$line_msi"; do
  scripts/make-msi.sh "${pair%%:*}" "build/package-windows/$name" build/package-windows/{files,folders}.wxs "${pair#*:}" 2>/dev/null
done
msiexec /i "$(windows_path "$root/$older_msi")" /qn || true
[ "$(listed_versions)" = "$older" ] && pass "the previous build ($older) installs" ||
  fail "the previous build ($older) did not install: Add/Remove Programs lists '$(listed_versions)'"

section "  this build over it"
if msiexec /i "$(windows_path "$root/$msi")" /qn; then pass "msiexec /i $(basename "$msi") /qn"; else fail "msiexec /i failed"; fi
listed=$(listed_versions)
[ "$listed" = "$version" ] && pass "upgraded in place: Add/Remove Programs lists ZDS4 once, version $version" ||
  fail "after the upgrade Add/Remove Programs lists the versions: $listed"
for file in $expected; do
  [ -s "$installed/$file" ] || fail "not installed: Program Files (x86)/Korveth/ZDS4/$file"
done
shortcut=$(find "$prefix/drive_c" -path '*Start Menu/Programs/Korveth ZDS4/ZDS4 Console.lnk')
[ -n "$shortcut" ] && pass "the Start menu shortcut to the console" || fail "no Start menu shortcut"

# A package of an older release line must not replace this one.
msiexec /i "$(windows_path "$root/$line_msi")" /qn && fail "the older build $line replaced this one" || true
[ "$(listed_versions)" = "$version" ] && pass "the older build $line does not replace this one" ||
  fail "after installing the older build $line Add/Remove Programs lists: $(listed_versions)"

section "  the installed programs"
# The installed programs, run where they were installed, on a simulated controller.
run_dir=$work/run # their working folder: nothing is written into the install folder
mkdir -p "$run_dir"
for pair in 64:x64 32:x86; do
  bits=${pair%%:*} dir=${pair#*:}
  output=$(cd "$run_dir" && ZDS4_SIMULATOR=1 wine_out 64 "$prefix" "$installed/bin/$dir/zds4.exe" --json list) || true
  grep -q '"serial": "SIM00001"' <<<"$output" && pass "installed bin/$dir/zds4.exe lists the simulated controller" ||
    fail "installed bin/$dir/zds4.exe: $output"
done
# Windows need a Wine server started with the display: not the one the programs before began.
WINEPREFIX=$prefix "$server" -k 2>/dev/null || true
WINEPREFIX=$prefix "$server" -w 2>/dev/null || true
if (cd "$run_dir" && ZDS4_SIMULATOR=1 WINE_RUN_DISPLAY=1 WINE_RUN_EXPECT='^0 failure' xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$root/scripts/wine-run.sh" 64 "$prefix" "$installed/bin/x86/ZDS4_DLL_SAMPLE.exe" --self-test >"$log" 2>&1); then
  pass "the installed console's self-test"
else
  fail "the installed console's self-test: $(tail -5 "$log")"
fi

section "  uninstall"
if msiexec /x "$(windows_path "$root/$msi")" /qn; then pass "msiexec /x /qn"; else fail "msiexec /x failed"; fi
left=$(find "$prefix/drive_c/Program Files (x86)/Korveth" 2>/dev/null || true)
[ -z "$left" ] && pass "nothing left of Program Files (x86)/Korveth" || fail "left after uninstalling: $left"
[ -z "$(find "$prefix/drive_c" -path '*Start Menu/Programs/Korveth ZDS4*')" ] && pass "the shortcut is gone" ||
  fail "the Start menu folder is left"
[ -z "$(listed_versions)" ] && pass "Add/Remove Programs lists ZDS4 no more" ||
  fail "Add/Remove Programs still lists ZDS4 $(listed_versions)"
WINEPREFIX=$prefix "$server" -k 2>/dev/null || true
[ -n "${ZDS4_KEEP_PREFIX:-}" ] || rm -rf "$prefix" "$prefix.lock" # 1-2 GB, and made fresh next time anyway

# The same package on 32-bit Windows, in the 32-bit build's prefix (nothing is
# installed there): into Program Files itself, its zds4.exe runs, and it goes whole.
section "The MSI on 32-bit Windows"
prefix32=$root/build/win-i686/wineprefix
installed32="$prefix32/drive_c/Program Files/Korveth/ZDS4"
scripts/wine-run.sh 32 "$prefix32" msiexec /i "$(windows_path "$root/$msi")" /qn >/dev/null 2>&1 || fail "msiexec /i on 32-bit Windows"
output=$(cd "$run_dir" && ZDS4_SIMULATOR=1 wine_out 32 "$prefix32" "$installed32/bin/x86/zds4.exe" --json list) || true
grep -q '"serial": "SIM00001"' <<<"$output" && pass "on 32-bit Windows: Program Files/Korveth/ZDS4/bin/x86/zds4.exe runs" ||
  fail "on 32-bit Windows, installed bin/x86/zds4.exe: $output"
scripts/wine-run.sh 32 "$prefix32" msiexec /x "$(windows_path "$root/$msi")" /qn >/dev/null 2>&1 || fail "msiexec /x on 32-bit Windows"
[ -z "$(find "$prefix32/drive_c/Program Files/Korveth" 2>/dev/null)" ] && pass "on 32-bit Windows: nothing left after msiexec /x" ||
  fail "on 32-bit Windows, left after uninstalling: $(find "$prefix32/drive_c/Program Files/Korveth")"
server32=/usr/lib/wine/wineserver32
[ -x "$server32" ] || server32=wineserver
WINEPREFIX=$prefix32 "$server32" -k 2>/dev/null || true

echo "package: $failures failed; $(($(date +%s) - start)) s in all"
[ "$failures" -eq 0 ]
