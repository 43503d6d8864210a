#!/usr/bin/env bash
# Smoke run of every benchmark program: each one runs all its benchmarks with
# the fewest repetitions, under a time limit, so a benchmark that hangs or
# fails is noticed. The figures of this run mean nothing; the real run is a
# separate call of the program.
#
#   scripts/bench_smoke.sh [build folder]
#
# Environment:
#   KF_BENCH_SMOKE_TIMEOUT  seconds one program may take (default 1200)
#   KF_BENCH_SMOKE_CPUS     cores to pin every program to, as for taskset -c
#                           (for example 0,1); unset: all cores
#   KF_BENCH_SMOKE_ONLY     a pattern (grep -E) of the program names to run
#
# Programs see KF_BENCH_SMOKE=1: those with fixed, long workloads (the batch
# folder, the program starts) then do less.
#
# A program fails when it exits with an error, runs past its limit, or one of
# its benchmarks stops with an error other than a missing peer (a library,
# tool or device that is not installed) or a case that does not apply here.
# Logs go to <build>/bench-smoke/.
# Exit status: 0 when every program passed.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${KF_BUILD_DIR:-$here/build}}"
limit="${KF_BENCH_SMOKE_TIMEOUT:-1200}"
cpus="${KF_BENCH_SMOKE_CPUS:-}"
only="${KF_BENCH_SMOKE_ONLY:-}"
bin="$build/bench"
logs="$build/bench-smoke"

if [ ! -d "$bin" ]; then
  echo "bench_smoke: no benchmark programs in $bin (configure with -DKF_BUILD_BENCH=ON and build)" >&2
  exit 2
fi
mkdir -p "$logs"

# Reasons a benchmark gives when what it compares against is not there, or
# when it does not apply on this machine: a skip, not a failure.
skip_reasons='not installed|no OpenCL CPU device|not built in|not enough memory|needs OpenCV and libvips|has one worker only'

# The arguments that make one program's run short.
args_for() {
  case "$1" in
    quality_bench) echo "--quick" ;;
    bench_compare) echo "--rounds 1 --width 1224 --height 816 --skip-nlm" ;;
    *) echo "--benchmark_min_time=0.001" ;;
  esac
}

export QT_QPA_PLATFORM=offscreen KF_BENCH_SMOKE=1
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")

passed=0
failed=()
start_all=$(date +%s)
for program in "$bin"/bench_* "$bin"/quality_bench; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  name="$(basename "$program")"
  [ -n "$only" ] && ! grep -qE "$only" <<<"$name" && continue
  log="$logs/$name.log"
  start=$(date +%s)
  # The program's own folder is its working folder, as for the hand run;
  # --kill-after ends a program that ignores the first signal.
  # shellcheck disable=SC2046
  (cd "$bin" && "${pin[@]}" timeout --kill-after=10 "$limit" "$program" $(args_for "$name")) >"$log" 2>&1
  rc=$?
  secs=$(($(date +%s) - start))
  errors="$(grep -E 'ERROR OCCURRED' "$log" | grep -vE "$skip_reasons" || true)"
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "bench smoke: $name TIMED OUT after ${limit} s (log: $log)"
    failed+=("$name")
  elif [ "$rc" -ne 0 ]; then
    echo "bench smoke: $name FAILED with exit status $rc after ${secs} s (log: $log)"
    tail -n 5 "$log" | sed 's/^/    /'
    failed+=("$name")
  elif [ -n "$errors" ]; then
    echo "bench smoke: $name FAILED, a benchmark stopped with an error (log: $log)"
    sed 's/^/    /' <<<"$errors"
    failed+=("$name")
  else
    skipped="$(grep -cE 'ERROR OCCURRED' "$log" || true)"
    note=""
    [ "$skipped" -gt 0 ] && note=", $skipped skipped (peer missing or not applicable)"
    echo "bench smoke: $name passed in ${secs} s$note"
    passed=$((passed + 1))
  fi
done

echo "bench smoke: $passed passed, ${#failed[@]} failed, $(($(date +%s) - start_all)) s in all"
if ((${#failed[@]})); then
  echo "bench smoke: failed: ${failed[*]}"
  exit 1
fi
exit 0
