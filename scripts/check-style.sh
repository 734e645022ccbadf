#!/usr/bin/env bash
# The habits the build enforces, beyond the compiler's warnings:
#   1. every C++ file under src/, tests/ and bench/ is formatted by the committed .clang-format;
#   2. clang-tidy (the checks in .clang-tidy) finds nothing in src/;
#   3. no two folders of src/ include each other, directly or through others.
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

# 3. No include cycle between the folders of src/: when a file of folder A includes a header of
# folder B, no file of B (or of a folder that B's files include, and so on) includes one of A.
# A folder holds its subfolders: includes between a folder and its own subfolders are inside
# it. Includes are written from src/ (CONVENTIONS.md), so a header's folder is its path's.
echo "check-style: include cycles between the folders of src/"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h')
cycles=$(for f in "${sources[@]}"; do
    from=$(dirname "${f#src/}")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f" |
        while read -r included; do
            [[ -f "src/$included" ]] || continue
            to=$(dirname "$included")
            case "$from/" in "$to"/*) continue ;; esac
            case "$to/" in "$from"/*) continue ;; esac
            echo "$from $to $f $included"
        done
done | awk '
    {
        edge[$1, $2] = 1; node[$1]; node[$2]
        if (!(($1, $2) in example)) example[$1, $2] = $3 " includes " $4
    }
    END {
        for (k in node) for (i in node) if (edge[i, k]) for (j in node) if (edge[k, j]) edge[i, j] = 1
        for (a in node) for (b in node)
            if (a < b && edge[a, b] && edge[b, a]) print "  " a " and " b " include each other"
        for (e in example) { split(e, p, SUBSEP); if (edge[p[2], p[1]]) print "    " example[e] }
    }')
if [[ -n "$cycles" ]]; then
    echo "$cycles" >&2
    echo "check-style: the folders above include each other; let one depend on the other only" >&2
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
