#!/usr/bin/env bash
# Measures the game on the sample island with its HUD in a window on a virtual X server
# (scripts/run-under-xvfb.sh), the game on two cores (taskset -c 0,1), the software renderer drawing on
# the frame's own thread (LP_NUM_THREADS=0); the X server runs where the system puts it. The window
# presents no frame the probe could mark, so the game runs twice, for half the frames and for all of
# them: the second half's frames a second and CPU per frame are the differences of the two runs. Prints
# the figures; nothing is written.
#   bench/frame/measure-window.sh [BUILD]   (BUILD defaults to build/)
# FRAME_COUNT sets the frames of the longer run (600); MEASURE_CORES the two cores (0,1).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
frames=${FRAME_COUNT:-600}
cores=${MEASURE_CORES:-0,1}

cmake --build "$build" --target game_program sample_data >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp -r "$build/bundle" "$home/bundle"

# One windowed run of the given frames: its wall seconds and the game's CPU seconds.
run() {
  local start end
  start=$(date +%s.%N)
  LP_NUM_THREADS=0 "$root/scripts/run-under-xvfb.sh" /usr/bin/time -f "%U %S" -o "$home/cpu.txt" \
    taskset -c "$cores" "$build/bin/game" --frames "$1" --data "$home/bundle" >"$home/game.log" 2>&1 || {
    tail -n 20 "$home/game.log"
    echo "measure-window: the game failed (its log above)" >&2
    exit 1
  }
  end=$(date +%s.%N)
  echo "$start $end $(cat "$home/cpu.txt")"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
half=$(run $((frames / 2)))
whole=$(run "$frames")
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
echo "The game in a window under Xvfb on the sample island with its HUD: frames $((frames / 2 + 1)) to $frames on cores $cores, LP_NUM_THREADS=0"
echo "machine:    $(nproc) cores, load $load_before before and $load_after after"
echo "$half $whole" | awk -v steady=$((frames - frames / 2)) -v frames="$frames" '{
    printf "wall time of the %d-frame run: %.2f s\n", frames, $6 - $5
    printf "frames a second:            %.1f\n", steady / (($6 - $5) - ($2 - $1))
    printf "CPU per frame:              %.2f ms\n", (($7 + $8) - ($3 + $4)) / steady * 1e3
  }'
