#!/usr/bin/env bash
# Builds Finbite (release) and starts it in a window. Where no display is available, the
# game says so and plays the headless demo instead (the autoplay bot through one level).
# Extra arguments go to the game, e.g. scripts/play.sh --software
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target finbite
exec build/release/src/finbite "$@"
