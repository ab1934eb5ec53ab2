#!/usr/bin/env bash
# Writes the Linux release artefacts into dist/: the Debian packages (CPack),
# Korveth.Zds4.<version>.nupkg and the wheel. Installs what it needs, and builds
# in a release tree of its own (build/package, or ZDS4_PACKAGE_BUILD) configured
# for /usr, only the targets that go into a package: a tree of ./run's or the
# user's keeps its prefix, for `cmake --install` elsewhere. The .nupkg's
# Windows DLLs come from the trees of scripts/build-windows.sh, built (the DLL
# alone) when they are missing. Other files in dist/ (the Windows SDK and MSI)
# are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh lintian help2man icoutils nuget mono-devel libmosquitto-dev nlohmann-json3-dev \
  protobuf-compiler libprotobuf-dev \
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest
build=$(realpath -m "${ZDS4_PACKAGE_BUILD:-build/package}")
jobs=${ZDS4_JOBS:-4}
mkdir -p dist
dist=$PWD/dist

# /usr, so that the library lands in the multiarch folder and the programs need no run path.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DZDS4_BUILD_TESTS=OFF -DZDS4_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target ZDS4_DLL zds4 zds4-sim zds4-gateway ZDS4_DLL_SAMPLE docs \
  zds4_man_pages zds4_console_man_page zds4_console_icon zds4_package_changelogs zds4_python zds4_dotnet >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

rm -f "$dist"/*.deb "$dist"/Korveth.Zds4.*.nupkg "$dist"/zds4-*.whl
rm -rf "$build/cpack"
cpack --config "$build/CPackConfig.cmake" -B "$build/cpack" >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log" >&2; exit 1; }
# CPack adds maintainer scripts that call ldconfig to a package with a library in /usr/lib; the
# package's ldconfig trigger (packaging/triggers) does that once for all, so they are taken out.
for deb in "$build"/cpack/*.deb; do
  if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '^(\./)?(postinst|postrm)$' >/dev/null; then
    unpacked=$build/cpack/unpacked
    rm -rf "$unpacked"
    dpkg-deb -R "$deb" "$unpacked"
    rm -f "$unpacked/DEBIAN/postinst" "$unpacked/DEBIAN/postrm"
    dpkg-deb --root-owner-group -Zxz -b "$unpacked" "$deb" >/dev/null
    rm -rf "$unpacked"
  fi
done
mv "$build"/cpack/*.deb "$dist/"

python3 -m pip wheel --no-index --no-deps -q -w "$dist" "$build/python/package"

windows=()
for arch in i686 x86_64; do
  windows+=("$PWD/build/win-$arch/bin/ZDS4_DLL.dll")
done
if [ ! -f "${windows[0]}" ] || [ ! -f "${windows[1]}" ]; then
  scripts/build-windows.sh --target ZDS4_DLL >/dev/null
fi
# The Linux library stripped, as in the Debian package.
native=$build/dotnet/native
mkdir -p "$native"
strip --strip-unneeded -o "$native/libZDS4_DLL.so" "$(readlink -f "$build/library/libZDS4_DLL.so")"
nuget pack "$build/dotnet/Korveth.Zds4.nuspec" -BasePath / -OutputDirectory "$dist" -NoPackageAnalysis -NonInteractive \
  -Properties "win_x86=${windows[0]};win_x64=${windows[1]};linux_x64=$native/libZDS4_DLL.so" >/dev/null

ls -l "$dist"/*"$version"*
