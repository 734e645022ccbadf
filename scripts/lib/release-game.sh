# Sourced by the scripts that run the built game (soak.sh, kill-test.sh): sets `bin` to the
# game to run. FINBITE_BIN names an already built game; otherwise this installs what is
# missing and builds the release preset's game.
bin=${FINBITE_BIN:-build/release/src/finbite}
if [[ -z ${FINBITE_BIN:-} ]]; then
    scripts/install-deps.sh
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target finbite
fi
