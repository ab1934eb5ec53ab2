#!/usr/bin/env bash
# Configuring a built tree again must leave the library as it is: nothing is relinked.
#   reconfigure_test.sh BUILD_DIR LIBRARY_FILE
set -euo pipefail
build=$1 lib=$2
cmake --build "$build" --target ZDS4_DLL >/dev/null
before=$(stat -c '%y' "$lib")
cmake "$build" >/dev/null
cmake --build "$build" --target ZDS4_DLL >/dev/null
after=$(stat -c '%y' "$lib")
if [ "$before" != "$after" ]; then
  echo "configuring again relinked $lib ($before, then $after)" >&2
  exit 1
fi
