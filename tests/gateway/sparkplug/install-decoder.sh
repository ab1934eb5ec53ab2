#!/bin/sh
# Installs the independent Sparkplug B decoder, the npm package sparkplug-payload,
# into DIR; at once when it is there. Tests that ask together wait for one install.
set -eu
dir=$1
installed() { [ -f "$dir/node_modules/sparkplug-payload/package.json" ]; }
installed && exit 0
mkdir -p "$dir"
exec 9>"$dir/.lock"
flock 9
installed && exit 0
if ! command -v npm >/dev/null; then
  echo "install-decoder: npm is missing (apt-get install nodejs npm)" >&2
  exit 3
fi
# A package.json of its own, so that npm installs here and nowhere above.
[ -f "$dir/package.json" ] || echo '{"private": true}' >"$dir/package.json"
npm install --prefix "$dir" --no-audit --no-fund --no-package-lock --silent sparkplug-payload@1.0.3 >&2
installed
