#!/usr/bin/env bash
# The habits the build enforces, beyond the compiler's warnings:
#   1. every C++ file under src/, tests/ and bench/ is formatted by the committed .clang-format;
#   2. clang-tidy (the checks in .clang-tidy) finds nothing in src/.
# Usage: scripts/check-style.sh [BUILD_DIR]   (default build/dev; it must be configured, since
# clang-tidy reads its compile_commands.json). Tests and benchmarks are formatted but not
# tidied: their code is mostly test macros, and tidying them would double the time of this step.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/dev}

mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
echo "check-style: clang-format over ${#files[@]} files"
if ! clang-format-14 --dry-run --Werror "${files[@]}"; then
    echo "check-style: the files above are not formatted; run clang-format-14 -i on them" >&2
    exit 1
fi

if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "check-style: $build/compile_commands.json is missing; configure the build first" >&2
    exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
echo "check-style: clang-tidy over src/ with $jobs jobs"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# run-clang-tidy exits non-zero when a check reports (WarningsAsErrors in .clang-tidy).
if ! run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "^$root/src/" >"$log" 2>&1; then
    grep -E "(warning|error):" "$log" | sort -u >&2 || tail -n 40 "$log" >&2
    echo "check-style: clang-tidy found the problems above" >&2
    exit 1
fi
echo "check-style: clean"
