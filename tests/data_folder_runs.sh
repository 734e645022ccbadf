#!/bin/sh
# data_folder_runs.sh CASE FINBITE WORK: runs the real program the ways a player does around
# the data folder, in the empty folder WORK (made afresh), and fails with a line saying what
# went wrong.
#   two-games        a second game on a folder in use exits 3 naming the first one's pid,
#                    and the first plays on undisturbed
#   demo-leaves-home the headless demo without --data-dir touches neither HOME nor TMPDIR
#   returning-player the demo, a screenshot and a script on a folder where consent is stored
#   interrupted      a headless run in a temporary folder of its own, stopped by SIGINT or
#                    SIGTERM, removes that folder and ends by the signal
set -u
case_name=$1
bin=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "data_folder_runs $case_name: FAIL $*"
    exit 1
}
# The conditions below are waited for without a time limit of their own: ctest's timeout ends
# a run that hangs, and a loaded machine only makes them come later.
wait_for() {  # wait_for DESCRIPTION COMMAND...: until COMMAND succeeds
    what=$1
    shift
    until "$@"; do
        kill -0 "$first" 2>/dev/null || fail "the first game ended before $what"
        sleep 0.05
    done
}

case $case_name in
two-games)
    data=$work/data
    "$bin" --headless --data-dir "$data" --soak 10 >"$work/first.out" 2>&1 &
    first=$!
    # The first game has the folder once its pid is in the lock file.
    wait_for "it locked the folder" grep -sqx "$first" "$data/finbite.lock"
    "$bin" --headless --data-dir "$data" >"$work/second.out" 2>&1
    status=$?
    [ "$status" -eq 3 ] || fail "the second game exited $status, not 3: $(cat "$work/second.out")"
    grep -q "^finbite: Finbite is already running with this data folder (pid $first)$" \
        "$work/second.out" || fail "unclear message: $(cat "$work/second.out")"
    # The first game plays on, and its log has no line of the second.
    kill -0 "$first" 2>/dev/null || fail "the first game did not survive the second"
    if grep -n "already running" "$data/finbite.log"; then fail "the second game wrote the log"; fi
    kill "$first"
    wait "$first"
    # Once the first is gone the folder is free again.
    echo "frames 2" | "$bin" --headless --data-dir "$data" --script - >"$work/third.out" 2>&1 ||
        fail "the folder stayed locked after the first game ended: $(tail -3 "$work/third.out")"
    ;;
demo-leaves-home)
    mkdir "$work/home" "$work/tmp"
    env -u FINBITE_DATA_DIR -u XDG_DATA_HOME HOME="$work/home" TMPDIR="$work/tmp" \
        "$bin" --headless >"$work/demo.out" 2>&1 || fail "the demo failed: $(tail -3 "$work/demo.out")"
    grep -q '"isConsentYes":1' "$work/demo.out" || fail "the demo did not play: $(tail -3 "$work/demo.out")"
    left=$(cd "$work" && find home tmp -mindepth 1)
    [ -z "$left" ] || fail "the demo left files behind: $left"
    ;;
returning-player)
    data=$work/data
    for run in first later; do
        "$bin" --headless --data-dir "$data" >"$work/$run.out" 2>&1 ||
            fail "the $run demo failed: $(tail -3 "$work/$run.out")"
    done
    if grep -n "error" "$data/finbite.log"; then fail "the later demo logged an error"; fi
    "$bin" --data-dir "$data" --screenshot "$work/shot.png" --frames 1 >"$work/shot.out" 2>&1 ||
        fail "the screenshot failed: $(cat "$work/shot.out")"
    [ -s "$work/shot.png" ] || fail "no screenshot"
    ;;
interrupted)
    mkdir "$work/home" "$work/tmp"
    echo "seconds 100000" >"$work/long.txt"
    # Each signal with a run that would play on for hours: the soak, a script.
    for run in "INT 130 --soak 600" "TERM 143 --script $work/long.txt"; do
        set -- $run
        sig=$1 want=$2
        shift 2
        # A job started in the background of a script ignores SIGINT unless given it back.
        env -u FINBITE_DATA_DIR -u XDG_DATA_HOME --default-signal=INT,TERM HOME="$work/home" \
            TMPDIR="$work/tmp" "$bin" --headless "$@" >"$work/run.out" 2>&1 &
        first=$!
        # Playing once its pid is in the lock file of its temporary folder.
        wait_for "it locked its folder" sh -c "grep -sqx $first \"$work\"/tmp/*/finbite.lock"
        kill -"$sig" "$first"
        wait "$first"
        status=$?
        [ "$status" -eq "$want" ] ||
            fail "SIG$sig: exited $status, not $want: $(tail -3 "$work/run.out")"
        left=$(cd "$work" && find home tmp -mindepth 1)
        [ -z "$left" ] || fail "SIG$sig: the run left files behind: $left"
        grep -q "interrupted by SIG$sig" "$work/run.out" ||
            fail "SIG$sig: the run did not say it was stopped: $(tail -3 "$work/run.out")"
    done
    ;;
*)
    fail "no such case"
    ;;
esac
echo "data_folder_runs $case_name: ok"
