#!/usr/bin/env bash
# Writes the Windows release into dist/, from the build trees of
# scripts/build-windows.sh (build/win-i686, build/win-x86_64) and a native
# build tree for the .NET assembly and the API reference:
#   dist/zds4-sdk-VERSION-windows.zip   the SDK (include, lib, bin, dotnet, docs, examples)
#   dist/zds4-VERSION.msi               the same tree as an installer (wixl)
# VERSION is the project() version of CMakeLists.txt, as the build trees recorded it.
# The native tree is ZDS4_NATIVE_BUILD, else build/sanitize or build/release where
# one exists (./test and ./run make them), else build/release is made.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh wixl zip llvm mono-devel

version_of() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }
for arch in i686 x86_64; do
  [ -f "build/win-$arch/bin/zds4.exe" ] || { echo "package-windows.sh: build/win-$arch lacks zds4.exe: run scripts/build-windows.sh first" >&2; exit 1; }
done
version=$(version_of build/win-x86_64)
[ -n "$version" ] && [ "$version" = "$(version_of build/win-i686)" ] ||
  { echo "package-windows.sh: the two Windows build trees have no version, or different ones" >&2; exit 1; }

native=${ZDS4_NATIVE_BUILD:-}
if [ -z "$native" ]; then
  for candidate in build/sanitize build/release; do
    [ -f "$candidate/CMakeCache.txt" ] && { native=$candidate; break; }
  done
fi
if [ -z "$native" ]; then
  native=build/release
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZDS4_BUILD_CONSOLE=OFF -DZDS4_BUILD_BENCHMARKS=OFF >/dev/null
fi
[ "$(version_of "$native")" = "$version" ] || { echo "package-windows.sh: $native is of another version" >&2; exit 1; }
# The reference is written again only when the header is newer than it.
targets=(zds4_dotnet)
[ "$native/docs/html/index.html" -nt library/ZDS4_DLL.h ] || targets+=(docs)
cmake --build "$native" -j "${ZDS4_JOBS:-4}" --target "${targets[@]}" >/dev/null

name=zds4-sdk-$version-windows
stage=build/package-windows
sdk=$stage/$name
rm -rf "$stage"
mkdir -p "$sdk"/{include,dotnet,docs,examples} dist

cp library/ZDS4_DLL.h "$sdk/include/"
for arch in i686 x86_64; do
  build=build/win-$arch
  if [ "$arch" = i686 ]; then
    dir=x86 machine=i386 def=$build/library/generated/ZDS4_DLL_stdcall.def kill=-k
  else
    dir=x64 machine=i386:x86-64 def=$build/library/generated/ZDS4_DLL.def kill=
  fi
  mkdir -p "$sdk/lib/$dir" "$sdk/bin/$dir"
  cp "$build"/bin/{ZDS4_DLL.dll,ZDS4_DLL_SAMPLE.exe,zds4.exe} "$sdk/bin/$dir/"
  # Without the symbols of the static runtime: half the size; exports and resources stay.
  "$arch-w64-mingw32-strip" "$sdk/bin/$dir"/*
  cp "$build/library/libZDS4_DLL.dll.a" "$sdk/lib/$dir/"
  # The .def callers link from: on x86 the decorated names (Name@bytes) cl.exe asks for.
  cp "$def" "$sdk/lib/$dir/ZDS4_DLL.def"
  # An MSVC import library; on x86 its decorated names lead to the DLL's plain
  # ones (name type "undecorate", as lib.exe writes them).
  llvm-dlltool -m "$machine" $kill -D ZDS4_DLL.dll -d "$def" -l "$sdk/lib/$dir/ZDS4_DLL.lib"
done
cp "$native"/dotnet/Korveth.Zds4.{dll,xml} "$sdk/dotnet/"
cp -r "$native/docs/html" "$sdk/docs/html"
cp examples/quickstart.c examples/dotnet/Quickstart.cs packaging/windows/examples/{CMakeLists.txt,README.txt} "$sdk/examples/"
cp LICENSE "$sdk/LICENSE.txt"
cp CHANGELOG.md "$sdk/CHANGELOG.md"
# Windows tools read CRLF text best.
for text in "$sdk/LICENSE.txt" "$sdk/CHANGELOG.md" "$sdk/examples/README.txt"; do
  sed -i 's/\r\?$/\r/' "$text"
done

# Fixed times inside the archive: the same tree gives the same zip.
find "$sdk" -exec touch -h -d "@$(git log -1 --format=%ct 2>/dev/null || echo 0)" {} +
rm -f "dist/$name.zip"
(cd "$stage" && find "$name" | LC_ALL=C sort | zip -q -X -9 "../../dist/$name.zip" -@)

# The installer: every file of the SDK under Program Files\Korveth\ZDS4.
(cd "$stage" && find "$name" -type f | LC_ALL=C sort |
  wixl-heat -p "$name/" --component-group SdkFiles --var var.SourceDir --directory-ref INSTALLDIR) >"$stage/files.wxs"
# Windows Installer takes away the folders that held files; these, which hold
# only folders (bin, lib, docs, ...), and the install folder itself go too:
# one component per folder, as a RemoveFolder acts on its component's folder.
folders=$(grep -o 'Directory Id="[^"]*"' "$stage/files.wxs" | cut -d'"' -f2)
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
  for id in $folders INSTALLDIR KorvethFolder; do
    echo "<DirectoryRef Id=\"$id\"><Component Id=\"remove_$id\" Guid=\"*\">"
    echo "<RegistryValue Root=\"HKLM\" Key=\"Software\\Korveth\\ZDS4\\Folders\" Name=\"$id\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>"
    echo "<RemoveFolder Id=\"remove_$id\" On=\"uninstall\"/></Component></DirectoryRef>"
  done
  echo '<ComponentGroup Id="Folders">'
  for id in $folders INSTALLDIR KorvethFolder; do echo "<ComponentRef Id=\"remove_$id\"/>"; done
  echo '</ComponentGroup></Fragment></Wix>'
} >"$stage/folders.wxs"
msi=dist/zds4-$version.msi
scripts/make-msi.sh "$version" "$sdk" "$stage"/{files,folders}.wxs "$msi"
ls -l "dist/$name.zip" "$msi"
