#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan (in build-fuzz/), replays
# each target's regression inputs, then fuzzes each from its seeds for SECONDS, PARALLEL targets at a
# time, and prints every target's executions. Exits non-zero when any target crashed.
#   scripts/fuzz.sh [SECONDS [PARALLEL [TARGET...]]]     e.g. scripts/fuzz.sh 180 3 tinyxml save_file
# Crashing inputs are kept in build-fuzz/fuzz/artifacts/, the grown corpus in build-fuzz/fuzz/corpus/.
set -euo pipefail

seconds=${1:-180}
parallel=${2:-3}
shift $(( $# < 2 ? $# : 2 ))
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
data=$build/fuzz

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DFUZZING=ON -DSANITIZE=address,undefined \
  -DBUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --target fuzz_targets -j"${FUZZ_BUILD_JOBS:-3}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/bin/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
mkdir -p "$data/artifacts" "$data/logs"

# One target: its regression inputs once, then fuzzing from its seeds and the corpus grown so far.
# No single allocation may pass 512 MB and no input may take 30 seconds.
fuzz_one() {
  local target=$1 program=$build/bin/fuzz_$1 log=$data/logs/$1.log
  mkdir -p "$data/corpus/$target"
  {
    "$program" -runs=0 -artifact_prefix="$data/artifacts/$target-" "$data/regressions/$target" &&
      "$program" -max_total_time="$seconds" -timeout=30 -malloc_limit_mb=512 -print_final_stats=1 \
        -artifact_prefix="$data/artifacts/$target-" "$data/corpus/$target" "$data/seeds/$target"
  } > "$log" 2>&1
}

failed=0
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

printf '%-16s %14s  %s\n' target executions result
for target in "${targets[@]}"; do
  log=$data/logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if grep -qE '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error:)' "$log"; then result="CRASH (see $log)"; else result=ok; fi
  printf '%-16s %14s  %s\n' "$target" "${runs:-?}" "$result"
done
exit $failed
