#!/usr/bin/env bash
# Builds Finbite and runs every test, in both builds: `dev` (debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and `release` (the build that ships); then each fuzz target for
# a bounded time, a 2-minute soak run and 100 kills of a playing game.
# Usage: scripts/test.sh            (from anywhere inside the checkout)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

# Each step: a name, then the command. A failing step stops the run.
step() {
    local name=$1
    shift
    echo "== test.sh: $name"
    local started=$SECONDS
    "$@"
    echo "== test.sh: $name done in $((SECONDS - started)) s"
}

suite() {
    local preset=$1
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
}

fuzz_all() {
    local target
    for target in script runner settings store; do
        scripts/fuzz.sh "$target" "${FINBITE_FUZZ_SECONDS:-45}"
    done
}

step "dependencies" env FINBITE_WITH_FUZZ=1 scripts/install-deps.sh
step "dev build and suite" suite dev
step "release build and suite" suite release
step "fuzz targets" fuzz_all
step "soak" scripts/soak.sh 2
step "kills" scripts/kill-test.sh 100
step "web page in a headless browser" scripts/test-web.sh
step "format and clang-tidy" scripts/check-style.sh build/dev
