#!/bin/sh
# expect_exit.sh STATUS PATTERN COMMAND...: runs COMMAND and passes when it exits with STATUS
# and its output (standard output and error together) matches the extended regex PATTERN.
want=$1
pattern=$2
shift 2
out=$("$@" 2>&1)
got=$?
printf '%s\n' "$out"
if [ "$got" -ne "$want" ]; then
    echo "expect_exit: exit status $got, expected $want"
    exit 1
fi
if ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
    echo "expect_exit: no output matches: $pattern"
    exit 1
fi
