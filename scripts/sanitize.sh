#!/usr/bin/env bash
# Builds every program with AddressSanitizer and UBSan (build-fuzz/, the tree scripts/fuzz.sh fuzzes in)
# and with ThreadSanitizer (build-tsan/), runs the whole test suite in each, then the game headless for
# 600 frames twice, the second run on what the first left. Prints per tree the tests run, passed and
# failed and every sanitizer report; exits non-zero on any failure or report.
#   scripts/sanitize.sh [JOBS [TREE...]]     (JOBS defaults to 4; TREE is asan or tsan, both by default)
# Each process's reports are kept in TREE/sanitize/reports/ (one file per process, named after its
# program), the game's runs in TREE/sanitize/game/.
set -euo pipefail

jobs=${1:-4}
shift $(($# < 1 ? $# : 1))
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(asan tsan)
root=$(cd "$(dirname "$0")/.." && pwd)
support=$root/tests/support
game_frames=600

# Mesa's driver stays loaded to the end, so what it keeps for the whole process is still reachable
# when leaks are counted.
mesa_driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so

# Configures and builds one tree: asan or tsan.
build_tree() {
  local tree=$1 build=$2
  local sanitizer=(-DFUZZING=ON -DSANITIZE=address,undefined)
  [ "$tree" = tsan ] && sanitizer=(-DSANITIZE=thread)
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${sanitizer[@]}" -DBUILD_BENCHMARKS=OFF > /dev/null
  cmake --build "$build" -j"$jobs"
}

# Sets the sanitizers' options for one tree; every report goes to a file of its own under $1.
sanitizer_environment() {
  local tree=$1 reports=$2
  local common=log_path=$reports/report:log_exe_name=1
  if [ "$tree" = asan ]; then
    export LD_PRELOAD=$mesa_driver
    export ASAN_OPTIONS=$common:detect_leaks=1
    export UBSAN_OPTIONS=$common:halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$support/lsan.supp:print_suppressions=0
  else
    unset LD_PRELOAD
    export TSAN_OPTIONS=$common:suppressions=$support/tsan.supp:second_deadlock_stack=1
  fi
}

# Runs the game headless twice on one copy of the bundle, the second run on the documents the first
# left; prints one line per run and fails when either run did.
run_game() {
  local build=$1 folder=$2 run status result=0
  rm -rf "$folder"
  mkdir -p "$folder"
  cp -r "$build/bundle" "$folder/bundle"
  for run in 1 2; do
    status=0
    FABLEMOOR_STORE_PRODUCTS=$root/tools/sampledata/store_products.json \
      "$build/bin/game" --headless --frames "$game_frames" --data "$folder/bundle" \
      > "$folder/run$run.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
      echo "game run $run: $game_frames frames, exit 0"
    else
      echo "game run $run: exit $status (log: $folder/run$run.log)"
      result=1
    fi
  done
  return $result
}

# Prints each distinct report once with how many came: its kind and the first frame of the project's
# own code (past its allocators) in its stacks; undefined behaviour with the line it names; for leaks
# the blocks nothing points to, or, when every leaked block is held by another (a cycle), those.
print_reports() {
  local reports=$1
  find "$reports" -type f | sort | while read -r file; do
    local program=${file##*/report.}
    program=${program%.*}
    awk -v program="$program" -v root="$root/" '
      function report() {
        if (kind != "") printf "%s: %s%s\n", program, kind, where == "" ? "" : " at " where
        kind = ""; where = ""
      }
      # The source file of the frame (the field that starts with the root) when it is of the project.
      function projectFrame(   i) {
        for (i = 3; i <= NF; ++i)
          if (index($i, root) == 1) return $i !~ /Alloc/ && $i ~ "^" root "(src|libs|tests|tools)/" ? $i : ""
        return ""
      }
      /^WARNING: ThreadSanitizer: / {
        report(); kind = $0; sub(/^WARNING: /, "", kind); sub(/ \(pid=[0-9]+\)$/, "", kind); found = 1; next
      }
      /^==[0-9]+==ERROR: LeakSanitizer:/ { report(); found = 1; next }
      /^==[0-9]+==ERROR: / { report(); kind = $0; sub(/^==[0-9]+==ERROR: /, "", kind); sub(/ on address.*/, "", kind); found = 1; next }
      /runtime error:/ { report(); line = $0; gsub(root, "", line); printf "%s: UndefinedBehaviorSanitizer: %s\n", program, line; found = 1; next }
      /^(Direct|Indirect) leak of/ { report(); leak = $1; next }
      /^ *#[0-9]+ / && (frame = projectFrame()) != "" {
        frame = substr(frame, length(root) + 1)
        if (leak != "") { leaks[leak] = leaks[leak] program ": leak allocated at " frame "\n"; leak = "" }
        else if (kind != "" && where == "") where = frame
        next
      }
      /^$/ { leak = "" }
      END {
        report()
        printf "%s", ("Direct" in leaks) ? leaks["Direct"] : leaks["Indirect"]
        if (!found) printf "%s: a report the digest does not know (%s)\n", program, FILENAME
      }' "$file"
  done | sort | uniq -c | sort -rn
}

failed=0
summary=()
for tree in "${trees[@]}"; do
  case $tree in
    asan) build=$root/build-fuzz ;;
    tsan) build=$root/build-tsan ;;
    *) echo "sanitize: unknown tree '$tree' (asan or tsan)" >&2; exit 2 ;;
  esac
  echo "== $tree: building $build"
  build_tree "$tree" "$build"
  reports=$build/sanitize/reports
  rm -rf "$reports"
  mkdir -p "$reports"

  echo "== $tree: tests"
  (
    sanitizer_environment "$tree" "$reports"
    ctest --test-dir "$build" -j"$jobs" --output-on-failure
  ) > "$build/sanitize/ctest.log" 2>&1 || true
  counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\)$/\1 \2/p' \
    "$build/sanitize/ctest.log")
  if [ -z "$counts" ]; then
    tail -n 30 "$build/sanitize/ctest.log"
    echo "sanitize: $tree: ctest gave no summary" >&2
    exit 1
  fi
  read -r test_failures tests <<<"$counts"
  sed -n '/^The following tests FAILED:/,$p' "$build/sanitize/ctest.log" | grep -v '^Errors while running' || true

  echo "== $tree: game"
  game_failed=0
  (
    sanitizer_environment "$tree" "$reports"
    run_game "$build" "$build/sanitize/game"
  ) || game_failed=1

  report_count=$(find "$reports" -type f | wc -l)
  if [ "$report_count" -gt 0 ]; then
    echo "Reports ($report_count processes, in $reports):"
    print_reports "$reports"
  fi
  summary+=("$(printf '%-5s %5d tests run, %5d passed, %4d failed; %3d processes with reports' "$tree" \
    "$tests" $((tests - test_failures)) "$test_failures" "$report_count")")
  if [ "$test_failures" -gt 0 ] || [ "$report_count" -gt 0 ] || [ "$game_failed" -ne 0 ]; then failed=1; fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit $failed
