#!/usr/bin/env bash
# Start-up benchmark of the main window: time from launch to the first
# painted frame, and peak resident memory, against a bare Qt window of the
# same size. Each program runs RUNS times on one virtual X server; the
# medians are printed with the ratio of the times.
#
#   scripts/bench-window.sh [RUNS [BUILD_DIR]]
#
# Goals: at most 1.5 times the bare window's time, at most 60 MB.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-20}
build=${2:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DVELMORA_BENCH=ON -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$build" --target window_startup bare_window velmora >/dev/null

export BENCH_RUNS=$runs BENCH_DIR=$build/ui/bench
LANG=C.UTF-8 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -euo pipefail
  median() { sort -n | awk "{ v[NR] = \$1 } END { m = int((NR + 1) / 2); print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }"; }
  measure() {
    local prog=$1 times=() mems=() out mem
    local log; log=$(mktemp)
    "$BENCH_DIR/$prog" >/dev/null 2>&1 || true  # warm the file cache once
    for ((k = 0; k < BENCH_RUNS; ++k)); do
      out=$(VELMORA_BENCH_T0=$EPOCHREALTIME /usr/bin/time -f "%M" -o "$log" "$BENCH_DIR/$prog" 2>/dev/null)
      times+=("${out#first-paint-ms }")
      mems+=("$(tail -n1 "$log")")
    done
    rm -f "$log"
    local t m
    t=$(printf "%s\n" "${times[@]}" | median)
    m=$(printf "%s\n" "${mems[@]}" | median)
    printf "%-16s first paint %8.2f ms   peak RSS %7.1f MB   (median of %d)\n" "$prog" "$t" "$(awk "BEGIN { print $m / 1024 }")" "$BENCH_RUNS"
    echo "$t $m" >"$BENCH_DIR/$prog.result"
  }
  measure bare_window
  measure window_startup
'
read -r bare_t bare_m <"$BENCH_DIR/bare_window.result"
read -r win_t win_m <"$BENCH_DIR/window_startup.result"
awk -v b="$bare_t" -v w="$win_t" -v m="$win_m" 'BEGIN {
  r = w / b; mb = m / 1024
  printf "time ratio %.2f (goal <= 1.5): %s\n", r, (r <= 1.5 ? "met" : "NOT met")
  printf "window peak RSS %.1f MB (goal <= 60): %s\n", mb, (mb <= 60 ? "met" : "NOT met")
}'
