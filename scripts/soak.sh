#!/usr/bin/env bash
# The soak run: builds the release game and lets the autoplay bot play level after level,
# headless, for MINUTES of real time (frames run as fast as they can), with Next Level,
# Retry, Home, revives and the shop in the mix. Prints a line per level and the resident
# memory after the first level, at its peak and at the end; fails when memory grew by more
# than 1 MiB after the first level, when the game logged a warning or an error, when no level
# was completed in the second half of the time, or when the bot got stuck (it says where).
# Usage: scripts/soak.sh MINUTES
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:?usage: scripts/soak.sh MINUTES}
# FINBITE_BIN runs an already built game instead of building the release one.
source scripts/lib/release-game.sh

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --seed 7 --data-dir "$data" \
    --soak "$minutes" >"$data/soak.out" || status=$?
# Every tenth level's line, and every other line.
grep -v '^soak: level [0-9]*[1-9] done' "$data/soak.out" || true
exit "$status"
