#!/usr/bin/env bash
# ./run on a display that no X server answers (or a Wayland display without a compositor) says so
# plainly and exits 1, before it builds anything; a file to open that does not exist is status 2.
# The no-display demo uses the zds4 given in ZDS4_DEMO_TOOL (built before the tests), so this
# test builds nothing itself.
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
  output="$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" timeout 300 "$run" 2>&1)"
  status=$?
  if [ "$status" -ne 1 ] || [[ "$output" != "run: no display: "* ]] || [[ "$output" == *"Aborted"* ]]; then
    echo "DISPLAY='$display': exit $status, output:"
    echo "$output"
    failed=1
  fi
done

# A Wayland display without its compositor, and no X display either.
output="$(env -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY=zds4-no-compositor timeout 300 "$run" 2>&1)"
status=$?
if [ "$status" -ne 1 ] || [[ "$output" != *"no compositor listens at"*"run: no display: "* ]] || [[ "$output" == *"Aborted"* ]]; then
  echo "WAYLAND_DISPLAY without a compositor: exit $status, output:"
  echo "$output"
  failed=1
fi

# The demo's commands work when copied: the tool's path and the CSV it shows are there.
output="$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY timeout 300 "$run" 2>&1)"
shown_tool="$(sed -n 's/^\$ \(.*zds4\) list$/\1/p' <<<"$output")"
shown_csv="$(sed -n 's/^\$ head -5 //p' <<<"$output")"
cd "$(dirname "$run")" # where the commands are run from
if [ ! -x "$shown_tool" ] || [ ! -s "$shown_csv" ]; then
  echo "the demo shows commands that do not work when copied (tool '$shown_tool', file '$shown_csv'):"
  echo "$output"
  failed=1
fi

# With a file that does not exist, no window waits behind a message box.
output="$(timeout 60 "$run" /nonexistent/zds4-listing.txt --screenshot=/tmp/zds4-never.png 2>&1)"
status=$?
if [ "$status" -ne 2 ] || [[ "$output" != "run: /nonexistent/zds4-listing.txt does not exist"* ]]; then
  echo "a missing file: exit $status, output:"
  echo "$output"
  failed=1
fi
exit "$failed"
