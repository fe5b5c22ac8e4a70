#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, starting from its
# corpus in tests/fuzz/corpus/<target>/. What a run finds (a crash, a leak, a
# hang, a sanitizer report, a broken rule) fails the whole run; the input that
# caused it is kept under BUILD/fuzz-artifacts/<target>/ and the log under
# BUILD/fuzz-logs/. New inputs the fuzzer finds go to BUILD/fuzz-corpus/, never
# into the repository.
#   tests/fuzz/run.sh BUILD SECONDS [TARGET...]
set -uo pipefail
build=$(cd "${1:?usage: run.sh BUILD SECONDS [TARGET...]}" && pwd)
secs=${2:?usage: run.sh BUILD SECONDS [TARGET...]}
shift 2
src=$(cd "$(dirname "$0")" && pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$src"/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# The targets write small files all the time; a memory folder keeps that
# quick where there is one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then tmp=$(mktemp -d /dev/shm/tb-fuzz-XXXXXX)
else mkdir -p "$build/fuzz-tmp" && tmp=$(mktemp -d "$build/fuzz-tmp/run-XXXXXX"); fi
trap 'rm -rf "$tmp"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
summary=$build/fuzz-summary.txt
: > "$summary"
failed=0
passed=0
bad=0
for t in "${targets[@]}"; do
  bin=$build/fuzz_$t
  work=$build/fuzz-corpus/$t
  art=$build/fuzz-artifacts/$t/
  log=$build/fuzz-logs/$t.log
  mkdir -p "$work" "$art" "$(dirname "$log")"
  dict=()
  [ -f "$src/$t.dict" ] && dict=(-dict="$src/$t.dict")
  if [ ! -x "$bin" ]; then
    echo "$t: no binary $bin" | tee -a "$summary" >&2
    failed=1
    bad=$((bad + 1))
    continue
  fi
  # libFuzzer stops itself; the outer limit catches a target stuck past that.
  TMPDIR=$tmp timeout --kill-after=10 $((secs * 2 + 60)) "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$art" "${dict[@]}" \
    "$work" "$src/corpus/$t" > "$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then
    echo "$t: ${runs:-?} executions in ${secs} s, none failed" | tee -a "$summary" >&2
    passed=$((passed + 1))
  else
    failed=1
    bad=$((bad + 1))
    echo "$t: FAILED (status $rc) after ${runs:-?} executions; log $log, input under $art" | tee -a "$summary" >&2
    grep -m5 -E 'ERROR|fuzz:|runtime error|SUMMARY' "$log" >&2
  fi
done
# The closing line counts the targets, the way a test runner counts its tests.
echo "fuzz: $passed passed, $bad failed" | tee -a "$summary"
exit $failed
