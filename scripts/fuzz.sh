#!/usr/bin/env bash
# Builds one libFuzzer target (the `fuzz` preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time on its seed corpus.
# Usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]
#   TARGET: script (the script parser), runner (scripts run on the game), settings
#           (settings.json), store (any file as the store's database)
# New inputs go to build/fuzz/corpus/TARGET, findings to build/fuzz/findings/; the
# committed seeds in tests/fuzz/corpus/TARGET are only read. Exits non-zero on a finding.
# A finding becomes a fixed bug and a new seed in tests/fuzz/corpus/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# < 2)); then
    echo "usage: scripts/fuzz.sh script|runner|settings|store SECONDS [libFuzzer flags...]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
case "$target" in
    script | runner | settings | store) ;;
    *)
        echo "fuzz.sh: unknown target \"$target\" (script, runner, settings or store)" >&2
        exit 2
        ;;
esac

FINBITE_WITH_FUZZ=1 scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "fuzz_$target"

work=build/fuzz/corpus/$target
findings=build/fuzz/findings
mkdir -p "$work" "$findings"
# The targets write their scratch files under TMPDIR: memory is faster than a disk for the
# store's syncs.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
dict=()
if [[ -f tests/fuzz/$target.dict ]]; then
    dict=(-dict="tests/fuzz/$target.dict")
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
exec "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "${dict[@]}" "$@" "$work" "tests/fuzz/corpus/$target"
