#!/usr/bin/env bash
# ./run on a display that no X server answers says so plainly and exits 1, before it builds anything.
set -uo pipefail
run="$1"

free_local_display() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; do
    n=$((n + 1))
  done
  echo "$n"
}

free_tcp_display() {
  local n=537
  while timeout 2 bash -c "exec 3<>/dev/tcp/127.0.0.1/$((6000 + n))" 2>/dev/null; do
    n=$((n + 1))
  done
  echo "$n"
}

local_n="$(free_local_display)"
tcp_n="$(free_tcp_display)"
failed=0
for display in "" ":$local_n" ":$local_n.0" "unix:$local_n" "localhost:$tcp_n" "127.0.0.1:$tcp_n.0" "nonsense"; do
  output="$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" timeout 60 "$run" 2>&1)"
  status=$?
  if [ "$status" -ne 1 ] || [[ "$output" != "run: no display: "* ]] || [[ "$output" == *"Aborted"* ]]; then
    echo "DISPLAY='$display': exit $status, output:"
    echo "$output"
    failed=1
  fi
done
exit "$failed"
