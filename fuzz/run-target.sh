#!/usr/bin/env bash
# Runs one fuzz target and holds it to a floor of runs per second:
#   run-target.sh FLOOR RATES_FILE TARGET [LIBFUZZER ARGUMENTS...]
# A target that passes while it hardly runs guards nothing, so a rate below the
# floor fails the test. The line written to RATES_FILE is what ./test prints.
set -uo pipefail
floor=$1 rates=$2 target=$3
shift 3
name=$(basename "$target")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$(date +%s.%N)
"$target" "$@" >"$log" 2>&1
status=$?
end=$(date +%s.%N)
# libFuzzer's own count; the rate is over the whole run, seeds included.
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
rate=$(awk -v r="${runs:-0}" -v a="$start" -v b="$end" 'BEGIN { d = b - a; printf "%d", (d > 0 ? r / d : 0) }')
if [ "$status" -ne 0 ]; then
  cat "$log"
  line="$name: FAILED (exit $status) after ${runs:-0} runs in $seconds s"
elif [ -z "$runs" ]; then
  tail -n 20 "$log"
  line="$name: FAILED: libFuzzer printed no run count"
  status=1
elif [ "$rate" -lt "$floor" ]; then
  tail -n 20 "$log"
  line="$name: FAILED: $runs runs in $seconds s, $rate runs/s, below the floor of $floor runs/s"
  status=1
else
  line="$name: $runs runs in $seconds s, $rate runs/s (floor $floor)"
fi
echo "$line"
echo "$line" >>"$rates"
exit "$status"
