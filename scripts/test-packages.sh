#!/usr/bin/env bash
# The release artefacts as their users take them: scripts/package.sh writes
# them into dist/, then lintian judges the Debian packages, one version is held
# across all of them (scripts/check-versions.py), Debian's nuget installs the
# .nupkg from a folder feed into an empty project whose program runs on the
# simulated controller, pip installs the wheel into a fresh environment, and
# apt-get installs the Debian packages for real, uses them from /usr and purges
# them again. That last part changes the machine: ./test runs this script
# alone, after every other stage, so that no other test can load the installed
# library in place of its build's; it purges what an interrupted run left
# behind first, and on every way out. As a user other than root it is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

fail() { echo "test-packages: FAILED: $*" >&2; exit 1; }
step() { echo "test-packages: $*"; }

scripts/package.sh >/dev/null || fail "scripts/package.sh could not make the packages"
dist=$source/dist
version=$(sed -n 's/^project(ZDS4 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
debs=("$dist"/*_"$version"_*.deb)
work=$(mktemp -d)
ours=()
for deb in "${debs[@]}"; do
  ours+=("$(dpkg-deb -f "$deb" Package)")
done

# Our packages, and whatever their installation pulled in, off the machine again.
added_file=$work/added
installed() { dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -qx "install ok installed"; }
purge() {
  local present=() p
  for p in "${ours[@]}" $(cat "$added_file" 2>/dev/null); do
    if installed "$p"; then present+=("$p"); fi
  done
  [ ${#present[@]} -eq 0 ] && return 0
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=600 "${present[@]}" >/dev/null
}
cleanup() {
  if [ "$(id -u)" -eq 0 ]; then purge; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "lintian"
# Warnings are shown; an error fails.
judged=0
lintian --fail-on error --tag-display-limit 0 "${debs[@]}" >"$work/lintian" 2>&1 || judged=$?
grep -v "running with root privileges" "$work/lintian" | sed 's/^/  /' || true
[ $judged -eq 0 ] || fail "lintian found errors in the Debian packages (above)"

# msiinfo reads the MSI's version, where the Windows packaging has made one.
if compgen -G "$dist/*.msi" >/dev/null; then scripts/install-deps.sh msitools; fi
scripts/check-versions.py "$dist" >"$work/versions" || { cat "$work/versions"; fail "the artefacts' versions differ"; }
grep -E "^check-versions|not checked" "$work/versions" | sed 's/^/test-packages: /'

step ".nupkg through Debian's nuget into an empty project"
feed=$work/feed app=$work/app
mkdir -p "$feed" "$app/bin"
cp "$dist/Korveth.Zds4.$version.nupkg" "$feed/"
cat >"$app/packages.config" <<EOF
<?xml version="1.0" encoding="utf-8"?>
<packages>
  <package id="Korveth.Zds4" version="$version" />
</packages>
EOF
(cd "$app" && nuget install packages.config -Source "$feed" -OutputDirectory packages -NoCache -NonInteractive \
  >"$work/nuget.log" 2>&1) || { cat "$work/nuget.log"; fail "nuget install"; }
package=$app/packages/Korveth.Zds4.$version
exported=$(sed -n 's/^ZDS4_EXPORT([0-9]*, *\([A-Za-z0-9_]*\)).*/\1/p' library/exports.inc | sort)
for rid in win-x86:pei-i386:i686 win-x64:pei-x86-64:x86_64; do
  IFS=: read -r name format arch <<<"$rid"
  dll=$package/runtimes/$name/native/ZDS4_DLL.dll
  [ -f "$dll" ] || fail "the package has no runtimes/$name/native/ZDS4_DLL.dll"
  cmp -s "$dll" "build/win-$arch/bin/ZDS4_DLL.dll" || fail "runtimes/$name/native/ZDS4_DLL.dll is not the one of build/win-$arch"
  objdump=$arch-w64-mingw32-objdump
  "$objdump" -f "$dll" | grep -q "file format $format" || fail "runtimes/$name/native/ZDS4_DLL.dll is no $format DLL"
  names=$("$objdump" -p "$dll" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p' | sort)
  [ "$names" = "$exported" ] || fail "runtimes/$name/native/ZDS4_DLL.dll does not export exactly the library's functions"
done
[ -f "$package/runtimes/linux-x64/native/libZDS4_DLL.so" ] || fail "the package has no runtimes/linux-x64/native/libZDS4_DLL.so"
[ -f "$package/LICENSE" ] || fail "the package carries no licence"
# As a .NET build does for the machine's runtime: the assembly and its native library beside the program.
cat >"$app/Versions.cs" <<'EOF'
using System;
using System.Reflection;
internal static class Versions
{
    internal static void Print()
    {
        var assembly = typeof(Korveth.Zds4.Zds4).Assembly;
        Console.Error.WriteLine("assembly " + assembly.GetName().Version + " file "
            + assembly.GetCustomAttribute<AssemblyFileVersionAttribute>().Version + " informational "
            + assembly.GetCustomAttribute<AssemblyInformationalVersionAttribute>().InformationalVersion);
    }
}
EOF
sed 's/private static int Main()/private static int Main()\n    {\n        Versions.Print();\n        return Run();\n    }\n    private static int Run()/' \
  examples/dotnet/Quickstart.cs >"$app/Program.cs"
mcs -nologo -out:"$app/bin/Program.exe" -r:"$package/lib/netstandard2.0/Korveth.Zds4.dll" "$app/Program.cs" "$app/Versions.cs"
cp "$package/lib/netstandard2.0/Korveth.Zds4.dll" "$package/runtimes/linux-x64/native/libZDS4_DLL.so" "$app/bin/"
out=$(cd "$app/bin" && env -u LD_LIBRARY_PATH -u ZDS4_DLL_PATH ZDS4_SIMULATOR=1 ZDS4_PORTS= mono Program.exe 2>"$work/stderr") ||
  { cat "$work/stderr"; fail "the program built against the installed package failed: $out"; }
grep -q "^assembly $version file $version informational $version$" "$work/stderr" ||
  fail "the assembly's versions: $(head -n 1 "$work/stderr")"
[ "$(printf '%s\n' "$out" | grep -c '^[0-9]*,')" -eq 100 ] && [[ "$out" == $'0\tSIM00001\n'* ]] ||
  fail "the program built against the installed package printed: $out"

step "wheel through pip into a fresh environment"
python3 -m venv "$work/venv"
"$work/venv/bin/python" -m pip install --no-index -q "$dist"/zds4-"$version"-*.whl
shown=$("$work/venv/bin/python" -m pip show zds4)
grep -q "^Version: $version$" <<<"$shown" && grep -q "^License: Proprietary" <<<"$shown" ||
  fail "pip show zds4 says: $shown"
out=$(cd "$work" && env -u PYTHONPATH -u ZDS4_DLL_PATH ZDS4_SIMULATOR=1 ZDS4_PORTS= "$work/venv/bin/python" -c \
  'import zds4; print(zds4.__version__, zds4.library_version(), zds4.devices()[0].serial)')
[ "$out" = "$version $version SIM00001" ] || fail "the installed wheel said: $out"

if [ "$(id -u)" -ne 0 ]; then
  echo "test-packages: Debian install test SKIPPED: apt-get install needs root"
  echo "test-packages: passed (${SECONDS}s less the install test)"
  exit 0
fi

step "apt-get install of ${ours[*]}"
purge # what an interrupted run may have left
dpkg-query -W -f='${Package}\n' | sort >"$work/before"
# Every path of ours that is not there yet must be gone again after the purge.
for deb in "${debs[@]}"; do
  dpkg-deb -c "$deb" | sed -n 's#^[^ ]* [^ ]* *[0-9]* [0-9-]* [0-9:]* \./\([^ ]*\).*#/\1#p'
done | sed 's#/$##' | sort -u | while read -r path; do
  if [ -n "$path" ] && [ ! -e "$path" ] && [ ! -L "$path" ]; then echo "$path"; fi
done >"$work/new-paths"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends \
  "${debs[@]}" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
dpkg-query -W -f='${Package}\n' | sort | comm -13 "$work/before" - | grep -vxF -f <(printf '%s\n' "${ours[@]}") \
  >"$added_file" || true

unset LD_LIBRARY_PATH ZDS4_DLL_PATH
library=$(readlink -f "$(dpkg -L "${ours[@]}" | grep -m 1 '/libZDS4_DLL\.so\.[0-9]*$')")
for program in /usr/bin/zds4 /usr/bin/zds4-gateway /usr/bin/ZDS4_DLL_SAMPLE; do
  loaded=$(ldd "$program" | sed -n 's/^\t*libZDS4_DLL[^ ]* => \([^ ]*\) .*/\1/p')
  [ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$library" ] ||
    fail "$program does not load the installed library $library (it loads '$loaded')"
done
[ "$(/usr/bin/zds4 --version)" = "zds4 $version" ] || fail "/usr/bin/zds4 --version: $(/usr/bin/zds4 --version)"
for page in zds4 zds4-sim zds4-gateway ZDS4_DLL_SAMPLE; do
  man -w "$page" >/dev/null || fail "man -w $page finds no manual page"
done
[ "$(ZDS4_SIMULATOR=1 ZDS4_PORTS= /usr/bin/zds4 list)" = "$(printf '0\tSIM00001')" ] ||
  fail "ZDS4_SIMULATOR=1 /usr/bin/zds4 list: $(ZDS4_SIMULATOR=1 /usr/bin/zds4 list 2>&1)"
[ -f /usr/share/doc/zds4-doc/html/index.html ] || fail "the API reference is not in /usr/share/doc/zds4-doc/html"
grep -q 'TAG+="uaccess"' /usr/lib/udev/rules.d/70-zds4.rules || fail "the udev rule is not installed"

consumer=$source/tests/install/consumer
export ZDS4_SIMULATOR=1 ZDS4_PORTS=
cc "$consumer/consumer.c" $(pkg-config --cflags --libs zds4_dll) -o "$work/pc_c" || fail "building with pkg-config"
[[ "$("$work/pc_c")" == "C consumer: SIM00001 sampling cycle"* ]] || fail "the pkg-config C program: $("$work/pc_c" 2>&1)"
cmake -S "$consumer" -B "$work/by-cmake" -G Ninja >/dev/null && cmake --build "$work/by-cmake" >/dev/null ||
  fail "building with find_package(ZDS4_DLL)"
[[ "$("$work/by-cmake/consumer_c")" == "C consumer: SIM00001 sampling cycle"* ]] ||
  fail "the find_package C program: $("$work/by-cmake/consumer_c" 2>&1)"
[[ "$("$work/by-cmake/consumer_cpp")" == "C++ consumer: OUT1 "* ]] ||
  fail "the find_package C++ program: $("$work/by-cmake/consumer_cpp" 2>&1)"
shot=${ZDS4_PACKAGE_SCREENSHOT:-$work/console.png}
QT_QPA_PLATFORM=offscreen timeout 120 /usr/bin/ZDS4_DLL_SAMPLE --screenshot="$shot" >/dev/null 2>&1 &&
  [ -s "$shot" ] || fail "the installed console did not start offscreen"

step "apt-get purge"
purge
for p in "${ours[@]}" $(cat "$added_file"); do
  if installed "$p"; then fail "$p is still installed"; fi
done
left=$(while read -r path; do if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi; done <"$work/new-paths")
[ -z "$left" ] || fail "left after the purge: $left"
echo "test-packages: passed (${SECONDS}s)"
