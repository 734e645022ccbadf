#!/usr/bin/env bash
# The kill test: the bot plays level after level on the release game, headless, and is
# killed with SIGKILL at a random moment, COUNT times over on the same data folder. After
# each kill the store must pass SQLite's integrity check, must not have been moved aside as
# damaged, and LevelNumber and Coins must not have gone backwards (the shop, which spends
# coins, stays closed). Prints the figures at the end.
# Usage: scripts/kill-test.sh COUNT [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."

count=${1:?usage: scripts/kill-test.sh COUNT [SEED]}
RANDOM=${2:-1}
# FINBITE_BIN runs an already built game instead of building the release one.
source scripts/lib/release-game.sh

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() {
    echo "kill-test: FAIL after kill $1: $2" >&2
    exit 1
}
# The checks open the store as the game's next start would: the write-ahead log a kill left
# beside it is taken in first (a read-only open could not do that).
value() {  # the stored value of key $1, 0 when absent
    local v
    v=$(sqlite3 "$data/store.db" "SELECT value FROM kv WHERE key = '$1'")
    echo "${v:-0}"
}

level=0
coins=0
advanced=0
started=$SECONDS
for ((i = 1; i <= count; i++)); do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless \
        --seed "$i" --data-dir "$data" --soak 60 --no-shop >/dev/null 2>&1 &
    pid=$!
    # From 0.05 s to 2.5 s: the start, the consent, play, a payout or Next Level.
    ms=$((50 + RANDOM % 2450))
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    [[ -f $data/store.db ]] || continue  # killed before the store was created
    if compgen -G "$data/store.db.damaged-*" >/dev/null; then fail "$i" "the store was moved aside"; fi
    check=$(sqlite3 "$data/store.db" "PRAGMA integrity_check")
    [[ $check == ok ]] || fail "$i" "integrity check: $check"
    new_level=$(value LevelNumber)
    new_coins=$(value Coins)
    ((new_level >= level)) || fail "$i" "LevelNumber went back from $level to $new_level"
    ((new_coins >= coins)) || fail "$i" "Coins went back from $coins to $new_coins"
    ((new_level > level || new_coins > coins)) && advanced=$((advanced + 1))
    level=$new_level
    coins=$new_coins
done
echo "kill-test: $count kills in $((SECONDS - started)) s; the store was whole after each;" \
    "progress grew after $advanced of them, to level $level with $coins coins"
