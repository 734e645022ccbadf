#!/usr/bin/env bash
# Builds Finbite (release) and renders the README's screenshots offscreen into
# docs/screenshots/: one PNG for each scenario script in docs/screenshots/scripts/, each run
# on a fresh data folder with a fixed seed, with no display and the software renderer.
# Usage: scripts/screenshots.sh [WxH [OUT_DIR [PIXEL_RATIO]]]   (default 1920x1080 into docs/screenshots)
#        scripts/screenshots.sh --phones   (also 1170x2532 and 2532x1170 at ratio 3 and
#                                           720x1280 at ratio 2, into docs/screenshots/phone-WxH)
# JOBS=N limits the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target finbite

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# render SIZE OUT_DIR RATIO
render() {
    local size=$1 out=$2 ratio=$3
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    for script in "$root"/docs/screenshots/scripts/*.txt; do
        name=$(basename "$script" .txt)
        # The script's screenshot lands in the folder it runs in.
        (cd "$out" && SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
            "$root/build/release/src/finbite" --headless --seed 3 --window-size "$size" \
            --pixel-ratio "$ratio" --data-dir "$data/$size-$name" --script "$script" \
            >"$data/$size-$name.log") || {
            echo "screenshots: $name at $size failed:" >&2
            tail -n 20 "$data/$size-$name.log" >&2
            exit 1
        }
        echo "$out/$name.png"
    done
}

if [[ ${1:-} == --phones ]]; then
    render 1920x1080 docs/screenshots 1
    render 1170x2532 docs/screenshots/phone-1170x2532 3
    render 2532x1170 docs/screenshots/phone-2532x1170 3
    render 720x1280 docs/screenshots/phone-720x1280 2
else
    render "${1:-1920x1080}" "${2:-docs/screenshots}" "${3:-1}"
fi
