#!/usr/bin/env bash
# Builds every program with AddressSanitizer and UBSan (build-fuzz/, the tree scripts/fuzz.sh fuzzes in)
# and with ThreadSanitizer (build-tsan/), runs the whole test suite in each, then the game headless for
# 600 frames twice, the second run on what the first left. Prints per tree the tests run, passed and
# failed and every sanitizer report, and checks that the suppressions hide none of the project's own
# faults (tests/sanitizer/: each tree's made fault must be reported); exits non-zero on any failure,
# report or fault left unreported.
#   scripts/sanitize.sh [JOBS [TREE...]]     (JOBS defaults to 4; TREE is asan or tsan, both by default)
# Each process's reports are kept in TREE/sanitize/reports/ (one file per process, named after its
# program; a process whose reports were all suppressed writes only the suppressions it matched, and
# counts for none), the game's runs in TREE/sanitize/game/, the made faults' in TREE/sanitize/faults/.
set -euo pipefail

jobs=${1:-4}
shift $(($# < 1 ? $# : 1))
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(asan tsan)
root=$(cd "$(dirname "$0")/.." && pwd)
support=$root/tests/support
game_frames=600

# Mesa's driver is loaded from the start: it stays loaded to the end, so that what it keeps for the
# whole process is still reachable when leaks are counted, and ThreadSanitizer knows it as the library
# whose calls tsan.supp ignores.
mesa_driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
# What a line of a report file says when the process had a report no suppression matched (the program's
# name may stand before the process id).
unsuppressed='^WARNING: ThreadSanitizer: |^==([^=]+==)?[0-9]+==ERROR: |runtime error:'

# Configures and builds one tree: asan or tsan.
build_tree() {
  local tree=$1 build=$2
  local sanitizer=(-DFUZZING=ON -DSANITIZE=address,undefined)
  [ "$tree" = tsan ] && sanitizer=(-DSANITIZE=thread)
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${sanitizer[@]}" -DBUILD_BENCHMARKS=OFF > /dev/null
  cmake --build "$build" -j"$jobs"
}

# Sets the sanitizers' options for one tree; every report, and the suppressions a process matched, go
# to a file of its own under $1.
sanitizer_environment() {
  local tree=$1 reports=$2
  local common=log_path=$reports/report:log_exe_name=1
  export LD_PRELOAD=$mesa_driver
  if [ "$tree" = asan ]; then
    export ASAN_OPTIONS=$common:detect_leaks=1
    export UBSAN_OPTIONS=$common:halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$support/lsan.supp:print_suppressions=1
  else
    export TSAN_OPTIONS=$common:suppressions=$support/tsan.supp:print_suppressions=1:second_deadlock_stack=1
  fi
}

# The report files of the folder that hold a report no suppression matched.
reported_files() {
  grep -lE "$unsuppressed" -r "$1" 2>/dev/null | sort || true
}

# Prints each suppression matched with the processes that matched it: ThreadSanitizer's "Matched N
# suppressions" lists and LeakSanitizer's "Suppressions used" tables.
print_suppressions() {
  find "$1" -type f -print0 | xargs -0 -r awk '
    function note(name) {
      if (!((name, FILENAME) in seen)) { seen[name, FILENAME] = 1; ++processes[name] }
    }
    FNR == 1 { listing = 0 }
    /^ThreadSanitizer: Matched [0-9]+ suppressions/ { listing = 1; next }
    /^Suppressions used:/ { listing = 2; next }
    listing == 2 && /count +bytes +template/ { next }
    listing == 1 && /^ *[0-9]+ [a-z_]+:/ { note($2 " (ThreadSanitizer)"); next }
    listing == 2 && /^ *[0-9]+ +[0-9]+ / { note("leak:" $3 " (LeakSanitizer)"); next }
    { listing = 0 }
    END { for (name in processes) printf "  %s: matched in %d processes\n", name, processes[name] }' | sort
}

# Runs a made fault of tests/sanitizer/ (its program, then its sanitizer's options) with the tree's
# suppressions and checks that its report came, naming `expected`; prints one line and fails when not.
check_fault() {
  local build=$1 tree=$2 program=$3 what=$4 expected=$5 extra=${6:-}
  local folder=$build/sanitize/faults/$program
  rm -rf "$folder"
  mkdir -p "$folder"
  (
    sanitizer_environment "$tree" "$folder"
    [ -z "$extra" ] || export LSAN_OPTIONS=$LSAN_OPTIONS:$extra
    "$build/bin/$program" > /dev/null 2>&1
  ) || true
  if [ -n "$(reported_files "$folder")" ] && grep -qE "$expected" -r "$folder"; then
    echo "made fault, $what: reported"
  else
    echo "made fault, $what: NOT reported under the suppressions (in $folder)"
    return 1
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

# Prints each distinct report of the files given once with how many came: its kind and the first frame
# of the project's own code (past its allocators) in its stacks; undefined behaviour with the line it
# names; for leaks the blocks nothing points to, or, when every leaked block is held by another (a
# cycle), those.
print_reports() {
  local file
  for file in "$@"; do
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
      /^==([^=]+==)?[0-9]+==ERROR: LeakSanitizer:/ { report(); found = 1; next }
      /^==([^=]+==)?[0-9]+==ERROR: / { report(); kind = $0; sub(/^==([^=]+==)?[0-9]+==ERROR: /, "", kind); sub(/ on address.*/, "", kind); found = 1; next }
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
  skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$build/sanitize/ctest.log" | grep -c '(Skipped)$' || true)
  sed -n '/^The following tests did not run:/,/^$/p' "$build/sanitize/ctest.log" | grep '(Skipped)$' |
    sed 's/^[[:space:]]*/skipped: /' || true
  sed -n '/^The following tests FAILED:/,$p' "$build/sanitize/ctest.log" | grep -v '^Errors while running' || true

  echo "== $tree: game"
  game_failed=0
  (
    sanitizer_environment "$tree" "$reports"
    run_game "$build" "$build/sanitize/game"
  ) || game_failed=1

  echo "== $tree: made faults"
  fault_failed=0
  if [ "$tree" = asan ]; then
    # The slow unwinder sees through SDL, which keeps no frame pointers, to the caller.
    check_fault "$build" asan sanitizer_surface_leak "a surface made through SDL and never freed" \
      'SurfaceLeak\.cpp' fast_unwind_on_malloc=0 || fault_failed=1
  else
    check_fault "$build" tsan sanitizer_mutex_race "a mutex destroyed unordered across threads" \
      'pthread_mutex_destroy' || fault_failed=1
  fi

  mapfile -t reported < <(reported_files "$reports")
  report_count=${#reported[@]}
  if [ "$report_count" -gt 0 ]; then
    echo "Reports ($report_count processes, in $reports):"
    print_reports "${reported[@]}"
  fi
  echo "Suppressions matched:"
  print_suppressions "$reports"
  summary+=("$(printf '%-5s %5d tests run, %5d passed, %4d skipped, %4d failed; %3d processes with reports' \
    "$tree" "$tests" $((tests - test_failures - skipped)) "$skipped" "$test_failures" "$report_count")")
  if [ "$test_failures" -gt 0 ] || [ "$report_count" -gt 0 ] || [ "$game_failed" -ne 0 ] ||
    [ "$fault_failed" -ne 0 ]; then failed=1; fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit $failed
