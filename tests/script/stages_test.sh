#!/usr/bin/env bash
# Runs the real ./test in a copy of its scripts, with cmake, ctest and the
# Windows script replaced by stand-ins: one native test fails, and the run must
# still reach the fuzz, threads and Windows stages, name the failure in its
# summary and exit non-zero. Then the same with every stage passing, and with
# ctest arguments, which pick native tests and skip the rest.
#   stages_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
# The stages the caller switched off must run here.
unset ZDS4_WINDOWS_TESTS ZDS4_PACKAGE_TESTS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin" "$work/tree/tests"
cp "$source_dir/test" "$work/tree/test"
cp "$source_dir/scripts/stages.sh" "$work/tree/scripts/"
touch "$work/tree/tests/lsan.supp"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/install-deps.sh"
printf '#!/bin/sh\necho windows-ran >>"$STAGES_LOG"\necho "100%% tests passed, 0 tests failed out of 3"\n' \
  >"$work/tree/scripts/test-windows.sh"
printf '#!/bin/sh\necho packages-ran >>"$STAGES_LOG"\n' >"$work/tree/scripts/test-packages.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho de_DE.utf8\n' >"$work/bin/locale"
# The stand-in ctest fails one test in build/sanitize when NATIVE_FAILS is set.
cat >"$work/bin/ctest" <<'CTEST'
#!/bin/sh
echo "ctest $*" >>"$STAGES_LOG"
case "$*" in
  *build/sanitize*)
    if [ -n "${NATIVE_FAILS:-}" ]; then
      echo "50% tests passed, 1 tests failed out of 2"
      echo "The following tests FAILED:"
      printf '\t  2 - GatewayOnBroker.BrokerRestart (Failed)\n'
      echo "Errors while running CTest"
      exit 8
    fi
    echo "100% tests passed, 0 tests failed out of 2" ;;
  *) echo "100% tests passed, 0 tests failed out of 1" ;;
esac
CTEST
chmod +x "$work/bin/"* "$work/tree/scripts/"*.sh "$work/tree/test"

failures=0
check() { # DESCRIPTION CONDITION...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

run() { # the output in $out, the exit code in $status, the calls in $log
  export STAGES_LOG=$work/calls
  : >"$STAGES_LOG"
  out=$(PATH="$work/bin:$PATH" "$work/tree/test" "$@" 2>&1)
  status=$?
  log=$(cat "$STAGES_LOG")
}

NATIVE_FAILS=1 run
check "a failing native test makes the exit non-zero" test "$status" -ne 0
check "the Windows stage still runs" grep -q windows-ran <<<"$log"
check "the fuzz and threads stages still run" grep -q 'build/thread' <<<"$log"
check "the summary names the failed test" grep -qx 'test: native: FAILED: GatewayOnBroker.BrokerRestart' <<<"$out"
check "the summary says the Windows stage passed" grep -qx 'test: windows: passed (3 tests)' <<<"$out"
check "the packages stage runs last" test "$(tail -n 1 <<<"$log")" = packages-ran
check "the last line counts the tests" test "$(tail -n 1 <<<"$out")" = "test: 6 passed, 1 failed"

run
check "all stages passing exit 0" test "$status" -eq 0
check "every stage is in the summary" test "$(grep -c '^test: [a-z]*: passed' <<<"$out")" -ge 8

run -R Frame
check "ctest arguments reach the native ctest" grep -q -- '-R Frame' <<<"$log"
check "ctest arguments skip the Windows stage" grep -qx 'test: windows: skipped: ctest arguments given' <<<"$out"
check "and do not run it" test -z "$(grep windows-ran <<<"$log")"

if [ "$failures" -ne 0 ]; then
  echo "$out"
  exit 1
fi
