#!/usr/bin/env bash
# The bash completion of zds4: subcommands, function names from the tool, options, forms.
# Arguments: the zds4 program, the completion file.
set -u
PATH="$(dirname "$1"):$PATH"
source "$2"
failed=0
expect() { # expected words, then the command line up to the cursor
    local want=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zds4
    if [[ "${COMPREPLY[*]}" != "$want" ]]; then
        echo "'$*': got '${COMPREPLY[*]}', want '$want'"
        failed=1
    fi
}
expect "list limit" zds4 li
expect "HeadSetupMode" zds4 get headsetu
expect "HeadSetupMode" zds4 --bcc set HeadSetu
expect "--form" zds4 buffer run --fo
expect "binary" zds4 buffer read --form bi
expect "run read --help" zds4 buffer ""
expect "lower1 lower2" zds4 limit get lower
expect "--check" zds4 replay --ch
expect "--from" zds4 limit get upper1 --fr
expect "" zds4 limit set upper1 --fr
# After the set, a file name.
files=$(mktemp -d)
touch "$files/upper1.csv"
expect "$files/upper1.csv" zds4 limit get upper1 "$files/up"
rm -rf "$files"
expect "--interval" zds4 measure --int
# Only the index option of the named function, and --help once.
expect "--head --help" zds4 get HeadSetupMode --he
expect "--out" zds4 set outspan --o
expect "" zds4 get CmnSamplingCycle --o
expect "--help" zds4 measure --he
exit $failed
