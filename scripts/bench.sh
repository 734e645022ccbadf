#!/usr/bin/env bash
# Builds the release preset, runs every benchmark pinned to one core and prints one table of
# the speed and memory figures against their targets.
# Usage: scripts/bench.sh [--core N] [--repetitions R] [--no-window] [--build-dir DIR]
#   --core N         the core to pin to (default: the last one); pick one nobody else uses
#   --repetitions R  runs of each benchmark; the table shows the median (default 5)
#   --no-window      skip the windowed memory figure (it needs Xvfb)
#   --build-dir DIR  measure the binaries already built in DIR (another checkout's release
#                    build, to compare) instead of building the release preset
# The trigger workload also runs in another engine (bench/peer, Debian's LOVE 11.4), once.
# Times are the CPU time of the benchmark process (medians): on a busy machine wall times
# also hold the waits for other processes. Memory is the peak resident set size.
set -euo pipefail
cd "$(dirname "$0")/.."

core=$(($(nproc) - 1))
reps=5
window=1
bin=build/release
prebuilt=0
while (($#)); do
  case "$1" in
    --core) core="$2"; shift 2 ;;
    --repetitions) reps="$2"; shift 2 ;;
    --no-window) window=0; shift ;;
    --build-dir) bin="$2"; prebuilt=1; shift 2 ;;
    *) echo "bench: unknown argument $1 (see the usage at the top of scripts/bench.sh)" >&2; exit 2 ;;
  esac
done

FINBITE_WITH_X=$window FINBITE_WITH_BENCH=1 scripts/install-deps.sh
if ((!prebuilt)); then
  cmake --preset release >/dev/null
  cmake --build --preset release --target finbite game_bench render_bench finbite-bench >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=(taskset -c "$core")

# Median of a Google Benchmark in the unit asked for: median NAME UNIT (us or ms).
median() {
  awk -F, -v name="^\"$1(/iterations:[0-9]+)?_median\"$" -v unit="$2" '
    $1 ~ name {
      t = $4; u = $5
      f = (u == "ns") ? 1e-3 : (u == "us") ? 1 : (u == "ms") ? 1e3 : 1e6
      t = t * f
      if (unit == "ms") t = t / 1e3
      printf "%.3g", t; found = 1
    }
    END { if (!found) printf "?" }' "$work/bench.csv"
}

# One benchmark at a time: the CSV report wants the same counters in every run it prints, and
# the benchmarks of one program count different things.
gbench() {
  local name
  for name in $("$bin/bench/$1" --benchmark_list_tests 2>/dev/null); do
    "${pin[@]}" "$bin/bench/$1" --benchmark_filter="^${name}\$" --benchmark_repetitions="$reps" \
      --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
      grep '^"' >>"$work/bench.csv"
  done
}

echo "bench: core $core, $reps repetitions, medians" >&2
: >"$work/bench.csv"
gbench game_bench
gbench render_bench

# finbite-bench: the median ms per frame of R runs (and the last run's line).
trigger() {
  local n=$1 frames=$2 mode=$3 line
  for ((i = 0; i < reps; i++)); do
    line=$("${pin[@]}" "$bin/bench/finbite-bench" "$n" "$frames" "$mode")
    echo "$line" >>"$work/trigger-$n-$mode"
  done
  sed 's/.*ms_per_frame=\([0-9.]*\).*/\1/' "$work/trigger-$n-$mode" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.3g", v[int((NR + 1) / 2)] * 1000 }'
}

# The same workload in another engine (bench/peer, LOVE 11.4 from Debian), run once: the
# median ms per frame is not needed to see a gap of this size. Prints us per frame.
peer() {
  local n=$1 frames=$2 mode=$3 line
  line=$("${pin[@]}" love bench/peer "$n" "$frames" "$mode" 2>/dev/null) || { printf '?'; return; }
  echo "$line" >>"$work/peer-lines"
  sed 's/.*ms_per_frame=\([0-9.]*\).*/\1/' <<<"$line" | awk '{ printf "%.3g", $1 * 1000 }'
}

# Peak resident memory in MiB of a command.
peak_mib() {
  /usr/bin/time -v "$@" 2>"$work/time.txt" >/dev/null || true
  awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time.txt"
}

mem_headless=$(peak_mib "${pin[@]}" "$bin/src/finbite" --headless --data-dir "$work/headless")
# The window under a virtual display, the bot playing for five seconds: with the software
# renderer, and with the default one (there, Mesa's software OpenGL).
window_mib() {
  SDL_AUDIODRIVER=dummy peak_mib xvfb-run -a -s "-screen 0 1920x1080x24" \
    "${pin[@]}" "$bin/src/finbite" --autoplay --fps-report 5 --window-size 1920x1080 \
    --data-dir "$work/window-$1" "${@:2}"
}
mem_window="skipped"
mem_window_gl="skipped"
if ((window)); then
  mem_window=$(window_mib software --software)
  mem_window_gl=$(window_mib default)
fi

blit=$(median BM_FullFrameBlit ms)
: >"$work/peer-lines"
peer120=$(peer 120 600 player)
row() { printf '| %-58s | %12s | %-28s |\n' "$1" "$2" "$3"; }
echo
row "figure" "now" "target"
row "----" "----" "----"
for level in 0 3 5; do
  row "headless play frame, level $level, bot steering (us)" "$(median "BM_PlayFrame/$level" us)" \
    "at most 20 and the peer's $peer120"
done
row "start to the first gameplay frame, headless (ms)" "$(median BM_Start/headless ms)" "at most 20"
row "start to the first gameplay frame, drawn (ms)" "$(median BM_Start/rendered ms)" "at most 20"
row "first drawn frame of the first level, from the menu (ms)" "$(median BM_FirstLevel ms)" "at most 8"
row "first drawn frame after a level change, new renderer (ms)" "$(median BM_LevelChange/first ms)" ""
row "first drawn frame after a later level change (ms)" "$(median BM_LevelChange/later ms)" "at most 8"
row "level build (ms)" "$(median BM_LevelBuild ms)" ""
row "scene reload and its next frame, headless (ms)" "$(median BM_SceneReload ms)" ""
row "software renderer 1920x1080, a frame of play (ms)" "$(median BM_Frame/cached ms)" "at most 3 x blit ($blit)"
row "full-frame blit plus present 1920x1080 (ms)" "$blit" ""
row "peak memory, headless demo (MiB)" "$mem_headless" "at most 12"
row "peak memory, window 1920x1080, software renderer (MiB)" "$mem_window" "at most 48"
row "peak memory, window 1920x1080, default renderer (MiB)" "$mem_window_gl" "at most 48"
for n in 120 1000 10000; do
  case $n in 120) target="at most 6" ;; 1000) target="at most 60" ;; *) target="at most 1500" ;; esac
  frames=$((n >= 10000 ? 120 : 600))
  row "trigger workload, $n fish, player asks (us)" "$(trigger $n $frames player)" "$target"
  # Every fish asking finds every fish-fish pair too: about 80 per fish at 10,000.
  row "trigger workload, $n fish, every fish asks (us)" "$(trigger $n $((frames / 10)) every)" ""
  # The peer: fewer frames where its frames take long.
  if [[ $n == 120 ]]; then
    row "  the same in the peer (LOVE 11.4), player asks (us)" "$peer120" ""
  else
    row "  the same in the peer (LOVE 11.4), player asks (us)" "$(peer $n $((frames / 4)) player)" ""
  fi
  row "  the same in the peer (LOVE 11.4), every fish asks (us)" \
    "$(peer $n $((n >= 10000 ? 2 : frames / 10)) every)" ""
done
echo
echo "trigger workload lines (last run of each):"
for f in "$work"/trigger-*; do tail -1 "$f"; done
cat "$work/peer-lines"
