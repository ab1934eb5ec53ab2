#!/usr/bin/env bash
# Makes the installer from an SDK tree and the file lists of scripts/package-windows.sh:
#   make-msi.sh VERSION SDK-TREE FILES.wxs FOLDERS.wxs OUTPUT.msi
# Windows Installer compares only the first three fields of a version, so a release that
# changes only the fourth (2.30.2.2 to 2.30.2.3) must still replace the one installed:
# every installed version below the next third field is upgraded, and only one from a
# later third field counts as newer (wixl has no IncludeMaximum for an inclusive bound).
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: make-msi.sh VERSION SDK-TREE FILES.wxs FOLDERS.wxs OUTPUT.msi" >&2; exit 2; }
version=$1 sdk=$2 files=$3 folders=$4 output=$5
IFS=. read -r major minor build _ <<<"$version"
[[ $major =~ ^[0-9]+$ && $minor =~ ^[0-9]+$ && $build =~ ^[0-9]+$ ]] && [ "$major" -le 255 ] && [ "$minor" -le 255 ] &&
  [ "$build" -lt 65535 ] || { echo "make-msi.sh: $version is not a version Windows Installer can upgrade from" >&2; exit 2; }
wixl -a x86 -D "Version=$version" -D "Release=$major.$minor.$build" -D "NextRelease=$major.$minor.$((build + 1))" \
  -D "SourceDir=$sdk" -o "$output" "$(dirname "$0")/../packaging/windows/zds4.wxs" "$files" "$folders"
