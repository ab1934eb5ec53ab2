#!/usr/bin/env bash
# A buffering cycle run from .NET on a zds4-sim controller, then the same points
# read again by the Python package: both must give the very same numbers.
#   same_points_as_python.sh MONO BindingTests.exe zds4-sim PYTHON_PACKAGE_DIR LIBRARY
set -euo pipefail
mono=$1 tests=$2 sim=$3 package=$4 library=$5
work=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$sim" --link "$work/link" >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do [ -e "$work/link" ] && break; sleep 0.05; done
[ -e "$work/link" ] || { echo "zds4-sim did not start"; cat "$work/sim.out"; exit 1; }
export ZDS4_PORTS="$work/link"
unset ZDS4_SIMULATOR
"$mono" "$tests" --cycle "$work/dotnet.txt"
PYTHONPATH=$package ZDS4_DLL_PATH=$library python3 - "$work/dotnet.txt" <<'PY'
import sys
import zds4
expected = [float(line) for line in open(sys.argv[1])]
with zds4.open(index=0) as dev:
    for form in ("binary", "normal", "rapid"):
        got = dev.read_buffer(1, len(expected), form=form)
        if got != expected:
            first = next(i for i, (a, b) in enumerate(zip(got, expected)) if a != b)
            sys.exit(f"{form}: point {first + 1} is {got[first]} in Python, {expected[first]} in .NET")
print(f"{len(expected)} points alike in .NET and Python")
PY
