#!/usr/bin/env bash
# Builds Finbite (release) and renders the README's screenshots offscreen into
# docs/screenshots/: one PNG for each scenario script in docs/screenshots/scripts/, each run
# on a fresh data folder with a fixed seed, with no display and the software renderer.
# Usage: scripts/screenshots.sh [WxH [OUT_DIR]]   (default 1920x1080 into docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

size=${1:-1920x1080}
out=${2:-docs/screenshots}

scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target finbite

mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

for script in "$root"/docs/screenshots/scripts/*.txt; do
    name=$(basename "$script" .txt)
    # The script's screenshot lands in the folder it runs in.
    (cd "$out" && SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
        "$root/build/release/src/finbite" --headless --seed 3 --window-size "$size" \
        --data-dir "$data/$name" --script "$script" >"$data/$name.log") || {
        echo "screenshots: $name failed:" >&2
        tail -n 20 "$data/$name.log" >&2
        exit 1
    }
    echo "$out/$name.png"
done
