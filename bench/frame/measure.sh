#!/usr/bin/env bash
# Measures the game on the sample island with its HUD as a player's two-core machine runs it: headless,
# paced at the display's 60 frames a second, on two cores (taskset -c 0,1), the software renderer
# drawing on the frame's own thread (LP_NUM_THREADS=0). The frame probe beside this script, preloaded,
# records each presented frame; the steady frames are the second half of the run. Prints the figures
# and writes them to bench/results/frame.txt with the date, the commit, the build type and the load.
# With MEASURE_WINDOW=1 the game shows its frames in a window on a virtual X server instead
# (scripts/run-under-xvfb.sh; the X server runs where the system puts it), written to
# bench/results/frame-window.txt.
#   bench/frame/measure.sh [BUILD]     (BUILD defaults to build/, configured with BUILD_BENCHMARKS=ON)
# FRAME_COUNT sets the frames of the run (600); MEASURE_CORES the two cores (0,1) when those are busy.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
frames=${FRAME_COUNT:-600}
cores=${MEASURE_CORES:-0,1}
if [ "${MEASURE_WINDOW:-0}" = 1 ]; then
  shown=(--frames "$frames")
  where="in a window under Xvfb"
  results=$root/bench/results/frame-window.txt
  through=("$root/scripts/run-under-xvfb.sh")
else
  shown=(--headless --frames "$frames")
  where="headless"
  results=$root/bench/results/frame.txt
  through=()
fi

cmake --build "$build" --target game_program frame_probe sample_data >/dev/null
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp -r "$build/bundle" "$home/bundle"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
start=$(date +%s.%N)
# Only the game takes the probe, not the X server.
"${through[@]}" env LP_NUM_THREADS=0 FRAME_PROBE_FILE="$home/frames.txt" LD_PRELOAD="$build/bin/libframe_probe.so" \
  taskset -c "$cores" "$build/bin/game" "${shown[@]}" --data "$home/bundle" >"$home/game.log" 2>&1 || {
  tail -n 20 "$home/game.log"
  echo "measure: the game failed (its log above)" >&2
  exit 1
}
end=$(date +%s.%N)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

figures=$home/figures.txt
awk -v frames="$frames" -v start="$start" -v end="$end" '
  $1 == "peak_kb" { peak = $2 }
  $1 == "frame" && $2 > frames / 2 {
    if (first == "") { first = $2; firstWall = $4; firstCpu = $6 } else {
      program += $8; libraries += $10; others += $12; draws += $14
      if ($8 > programMost) programMost = $8
    }
    last = $2; lastWall = $4; lastCpu = $6
  }
  END {
    steady = last - first
    if (steady < 1) { print "measure: the probe recorded no steady frames" > "/dev/stderr"; exit 1 }
    printf "frames:                     %d (steady: the last %d)\n", last, steady
    printf "wall time of the run:       %.2f s\n", end - start
    printf "steady frames a second:     %.1f\n", steady / (lastWall - firstWall)
    printf "CPU per steady frame:       %.2f ms\n", (lastCpu - firstCpu) / steady * 1e3
    printf "peak memory:                %.1f MB\n", peak / 1024
    printf "heap calls per steady frame on the frame thread: %.2f from the program (at most %d in one frame), %.2f from the libraries\n", program / steady, programMost, libraries / steady
    printf "heap calls per steady frame on the other threads: %.2f\n", others / steady
    printf "draw calls per steady frame: %.1f\n", draws / steady
  }' "$home/frames.txt" >"$figures"

commit=$(git -C "$root" rev-parse --short HEAD)
[ -z "$(git -C "$root" status --porcelain)" ] || commit="$commit with uncommitted changes"
mkdir -p "$(dirname "$results")"
{
  echo "The game $where on the sample island with its HUD: $frames frames at 60 a second on cores $cores, LP_NUM_THREADS=0"
  echo "date:       $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "commit:     $commit"
  echo "build type: $build_type"
  echo "machine:    $(nproc) cores, load $load_before before and $load_after after"
  cat "$figures"
} | tee "$results"
echo "measure: the figures are in $results"
