#!/bin/sh
# Installs the independent Sparkplug B decoder, the npm package sparkplug-payload,
# into DIR; at once when it is there. Tests that ask together wait for one install.
set -eu
dir=$1
version=1.0.3
# A mark written after npm is done: the package's own files appear before its dependencies'.
installed() { [ -f "$dir/installed-$version" ] && [ -f "$dir/node_modules/sparkplug-payload/package.json" ]; }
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
npm install --prefix "$dir" --no-audit --no-fund --no-package-lock --silent sparkplug-payload@$version >&2
node -e "require('$dir/node_modules/sparkplug-payload').get('spBv1.0').decodePayload(Buffer.alloc(0))"
touch "$dir/installed-$version"
