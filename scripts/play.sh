#!/usr/bin/env bash
# Builds Finbite (release) and starts it in a window. Where no display is available, the
# game says so and plays the headless demo instead (the autoplay bot through one level).
# Extra arguments go to the game, e.g. scripts/play.sh --software
# The build shows as one progress line; its whole output goes to build/release/play-build.log,
# and on a failure the errors are shown.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
if [[ ! -x build/release/src/finbite ]]; then
    echo "play.sh: building the game; the first build takes a few minutes (later ones only what changed)"
else
    echo "play.sh: building what changed"
fi
cmake --preset release >/dev/null
log=build/release/play-build.log

# ninja's status lines ("[12/136] Building CXX object ...") as one line that updates in place
# on a terminal; elsewhere only the last one.
progress() {
    local line last=""
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        [[ $line =~ ^\[[0-9]+/[0-9]+\] ]] || continue
        last=$line
        if [[ -t 1 ]]; then
            local width=${COLUMNS:-$(tput cols 2>/dev/null || echo 80)}
            printf '\r\033[K%s' "${line:0:$((width - 1))}"
        fi
    done
    if [[ -t 1 && -n $last ]]; then
        printf '\r\033[K%s\n' "${last%% *} built"
    elif [[ -n $last ]]; then
        echo "${last%% *} built"
    fi
}

: >"$log"
if ! cmake --build --preset release -j "$jobs" --target finbite 2>&1 | progress; then
    echo "play.sh: the build failed; from its log ($log):" >&2
    grep -E -A5 "error|FAILED" "$log" | head -n 60 >&2 || tail -n 40 "$log" >&2
    exit 1
fi
exec build/release/src/finbite "$@"
