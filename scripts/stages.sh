# Stages of a test run, sourced by ./test: each stage runs whatever an earlier
# one gave, and the run ends with one line per stage and a non-zero exit if any
# failed. A stage is a command; its output is shown as it comes and kept, so
# that the summary can name the tests that failed (from CTest's list of them).
#
#   stage NAME COMMAND...   runs COMMAND as stage NAME
#   stage_skip NAME WHY     records NAME as skipped, and why
#   stage_summary           prints the summary; returns 1 if any stage failed
#
# A stage's command exits 0 when it passed; anything else is a failure. When
# no failed test is named, the failure line shows the command's last line,
# which a stage should make say what went wrong.

stage_lines=()
stage_any_failed=0
stage_passed_tests=0
stage_failed_tests=0

stage() {
  local name=$1
  shift
  local log status
  log=$(mktemp)
  echo "test: ---- stage $name ----"
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}

  # Every CTest run of the stage closes with "N% tests passed, F tests failed out of T".
  local passed=0 failed=0 counts
  while read -r counts; do
    set -- $counts
    failed=$((failed + $1))
    passed=$((passed + $2 - $1))
  done < <(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log")
  stage_passed_tests=$((stage_passed_tests + passed))
  stage_failed_tests=$((stage_failed_tests + failed))

  # CTest lists what failed as "  12 - Name (Failed)" after "The following tests FAILED:".
  local names
  names=$(awk '/^The following tests FAILED:/ { on = 1; next }
               on && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \([^)]*\)[[:space:]]*$/, ""); print; next }
               { on = 0 }' "$log" | sort -u | paste -sd, - | sed 's/,/, /g')
  local last
  last=$(grep -v '^[[:space:]]*$' "$log" | tail -n 1)
  rm -f "$log"

  local line
  if [ "$status" -eq 0 ]; then
    line="$name: passed"
    [ $((passed + failed)) -gt 0 ] && line+=" ($passed tests)"
  else
    stage_any_failed=1
    if [ -n "$names" ]; then
      line="$name: FAILED: $names"
    else
      line="$name: FAILED (exit $status): $last"
    fi
  fi
  stage_lines+=("$line")
  echo "test: $line"
}

stage_skip() {
  stage_lines+=("$1: skipped: $2")
  echo "test: $1: skipped: $2"
}

stage_summary() {
  echo "test: ---- summary ----"
  local line
  for line in "${stage_lines[@]}"; do
    echo "test: $line"
  done
  echo "test: $stage_passed_tests passed, $stage_failed_tests failed"
  return "$stage_any_failed"
}
