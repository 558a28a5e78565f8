#!/usr/bin/env bash
# Builds targets with a sanitizer and runs the programs named after them, each in its own log.
#   scripts/sanitize.sh address|thread TARGET... [-- PROGRAM ARGS]
#   e.g. scripts/sanitize.sh thread lumora_tests -- lumora_tests --gtest_filter='TextureDrop*'
# address builds with clang, AddressSanitizer and UBSan in build-fuzz/ (the build scripts/fuzz.sh fuzzes,
# so the two share their objects); thread builds with clang and ThreadSanitizer in build-tsan/.
# Without "--" only the targets are built. Reports make the program fail (see build-*/sanitize/*.log).
set -euo pipefail

kind=${1:?address or thread}
shift
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)

case $kind in
address)
  build=$root/build-fuzz
  options=(-DFUZZING=ON -DSANITIZE=address,undefined)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
  ;;
thread)
  build=$root/build-tsan
  options=(-DSANITIZE=thread)
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
  ;;
*)
  echo "unknown sanitizer: $kind" >&2
  exit 2
  ;;
esac

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DBUILD_BENCHMARKS=OFF "${options[@]}" > /dev/null
cmake --build "$build" -j"${SANITIZE_BUILD_JOBS:-3}" --target "${targets[@]}"
[ $# -gt 0 ] || exit 0

mkdir -p "$build/sanitize"
program=$1
shift
log=$build/sanitize/$program.log
# Programs run from the build folder, where the game finds its bundle.
(cd "$build" && "bin/$program" "$@") > "$log" 2>&1 || { tail -40 "$log"; exit 1; }
tail -3 "$log"
