#!/usr/bin/env bash
# Builds Finbite and runs every test, in both builds: `dev` (debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and `release` (the build that ships); then each fuzz target for
# a bounded time, a 2-minute soak run, 100 kills of a playing game, the web page in a headless
# browser and the style checks. Ends with a table of the stages and their times, and the line
# `test.sh: N passed, M failed`; the exit status is 0 only when every stage passed.
# Usage: scripts/test.sh [STAGE...]   (from anywhere inside the checkout)
#   STAGE: deps, dev, release, fuzz, soak, kills, web, style (default: all, in this order)
# FINBITE_FUZZ_SECONDS sets each fuzz target's time (default 45). A fuzz target's progress goes
# to build/fuzz/logs/TARGET.log; the console gets one line per target.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${FINBITE_FUZZ_SECONDS:-45}
all_stages=(deps dev release fuzz soak kills web style)
if (($# > 0)); then
    stages=("$@")
else
    stages=("${all_stages[@]}")
fi
for s in "${stages[@]}"; do
    if [[ ! " ${all_stages[*]} " == *" $s "* ]]; then
        echo "test.sh: unknown stage \"$s\" (${all_stages[*]})" >&2
        exit 2
    fi
done

names=()
results=()
times=()
passed=0
failed=0

# Each step: a name, then the command. Its result and time go into the table at the end.
step() {
    local name=$1
    shift
    echo "== test.sh: $name"
    local started=$SECONDS status=0
    "$@" || status=$?
    local took=$((SECONDS - started))
    names+=("$name")
    times+=("$took")
    if ((status == 0)); then
        results+=(passed)
        passed=$((passed + 1))
        echo "== test.sh: $name passed in $took s"
    else
        results+=("FAILED ($status)")
        failed=$((failed + 1))
        echo "== test.sh: $name FAILED (exit status $status) after $took s"
    fi
    return "$status"
}

suite() {
    local preset=$1
    cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs" &&
        ctest --preset "$preset" -j "$jobs"
}

# One fuzz target, its progress in a log file; one line: runs, findings, the log.
fuzz_one() {
    local target=$1
    local log=build/fuzz/logs/$target.log findings=build/fuzz/findings
    mkdir -p build/fuzz/logs "$findings"
    local before
    before=$(find "$findings" -name "$target-*" 2>/dev/null | wc -l)
    local status=0
    scripts/fuzz.sh "$target" "$fuzz_seconds" >"$log" 2>&1 || status=$?
    local runs found
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$(($(find "$findings" -name "$target-*" 2>/dev/null | wc -l) - before))
    echo "fuzz $target: ${runs:-no} runs in $fuzz_seconds s, $found findings (log: $log)"
    if ((status != 0)); then
        echo "fuzz $target: exit status $status; the end of its log:"
        tail -n 25 "$log"
    fi
    return "$status"
}

for s in "${stages[@]}"; do
    case "$s" in
        deps)
            # Nothing else can run without the packages.
            step "dependencies" env FINBITE_WITH_FUZZ=1 scripts/install-deps.sh || break
            ;;
        dev) step "dev build and suite" suite dev ;;
        release) step "release build and suite" suite release ;;
        fuzz)
            for target in script runner settings store; do
                step "fuzz $target" fuzz_one "$target"
            done
            ;;
        soak) step "soak" scripts/soak.sh 2 ;;
        kills) step "kills" scripts/kill-test.sh 100 ;;
        web) step "web page in a headless browser" scripts/test-web.sh ;;
        style) step "format and clang-tidy" scripts/check-style.sh build/dev ;;
    esac
done

echo
echo "== test.sh: stages"
total=0
for i in "${!names[@]}"; do
    printf '  %-34s %-12s %6d s\n' "${names[$i]}" "${results[$i]}" "${times[$i]}"
    total=$((total + times[i]))
done
printf '  %-34s %-12s %6d s\n' "all" "" "$total"
echo "test.sh: $passed passed, $failed failed"
((failed == 0))
