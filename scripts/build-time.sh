#!/usr/bin/env bash
# Prints the CPU time of a fresh configure, build and test run as the test command does it, without
# ccache, in a temporary build folder that is removed afterwards; then the slowest steps of the
# build from ninja's log. The same figures go to bench/results/build-time.txt under the date, the
# commit and the machine's core count.
#   scripts/build-time.sh [JOBS]     (JOBS defaults to 3: the machine is shared)
# BUILD_TIME_KEEP=folder builds there (an empty or build folder, emptied first) and keeps the build.
set -euo pipefail

jobs=${1:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${BUILD_TIME_KEEP:-}" ]; then
  build=$BUILD_TIME_KEEP
  if [ -n "$(ls -A "$build" 2>/dev/null)" ] && [ ! -f "$build/CMakeCache.txt" ]; then
    echo "build-time: $build is not empty and not a build folder" >&2
    exit 1
  fi
  rm -rf "$build"
else
  build=$(mktemp -d)
  trap 'rm -rf "$build"' EXIT
fi
log=$build/build-time.log
figures=$build/build-time.figures
mkdir -p "$build"
export CCACHE_DISABLE=1

TIMEFORMAT='%3U %3S'
user_total=0
system_total=0
# Prints one line of CPU minutes from user and system seconds.
report() {
  awk -v name="$1" -v user="$2" -v sys="$3" \
    'BEGIN { printf "%-10s %7.1f CPU-minutes (%.1f user, %.1f system)\n", name, (user + sys) / 60, user / 60, sys / 60 }' |
    tee -a "$figures"
}
# Runs one phase, reports its CPU time and adds it to the totals; on failure shows the log's end.
phase() {
  local name=$1 times user system
  shift
  if ! times=$({ time "$@" >>"$log" 2>&1; } 2>&1); then
    tail -n 40 "$log"
    echo "build-time: $name failed (log above)" >&2
    exit 1
  fi
  read -r user system <<<"$times"
  report "$name" "$user" "$system"
  user_total=$(awk -v a="$user_total" -v b="$user" 'BEGIN { print a + b }')
  system_total=$(awk -v a="$system_total" -v b="$system" 'BEGIN { print a + b }')
}

phase configure cmake -S "$root" -B "$build" -G Ninja
phase build cmake --build "$build" -j"$jobs"
phase test ctest --test-dir "$build" -j"$jobs" --output-on-failure
report total "$user_total" "$system_total"

{
  echo "Slowest build steps (wall seconds):"
  awk 'NR > 1 { printf "%8.1f %s\n", ($2 - $1) / 1000, $4 }' "$build/.ninja_log" | sort -rn | sed -n 1,15p # sed reads it all: no broken pipe
} | tee -a "$figures"

results=$root/bench/results/build-time.txt
commit=$(git -C "$root" rev-parse --short HEAD)
[ -z "$(git -C "$root" status --porcelain)" ] || commit="$commit with uncommitted changes"
mkdir -p "$(dirname "$results")"
{
  echo "Build time of a fresh tree, without ccache: configure, build and the tests ($jobs jobs)"
  echo "date:   $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "commit: $commit"
  echo "cores:  $(nproc)"
  cat "$figures"
} > "$results"
echo "build-time: the figures are in $results"
