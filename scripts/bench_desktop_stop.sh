#!/usr/bin/env bash
# How soon a stop takes effect on a real desktop: the built program under Xvfb
# and openbox, every input sent through the X server, as the desktop tests
# drive it (tests/desktop). The tests prove that each stop is taken by what
# the program does; this measures how soon, against the goals:
#   loads (every road, every input)      input to "Load stopped"       500 ms
#   recomputes, each step of a 24 MP run  Escape to the run's end       500 ms (the program on two cores)
#   batch (every input)                   input to "stop requested"     500 ms (the photo in progress completes)
#   closing the main window during a load, during a recompute: to the program's end, to the question   2 s
# Run on a quiet machine (the figures of a busy one say little), after a
# build of the tests (scripts/kf.sh build):
#   scripts/bench_desktop_stop.sh [build dir] [rounds]
# Each round runs the four desktop tests once; the table gives the median and
# the largest figure of each kind over all rounds. Not part of CI's pass/fail.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${KF_BUILD_DIR:-$here/build}}"
rounds="${2:-1}"
program="$build/tests/kf_tests_desktop"
[[ -x "$program" ]] || { echo "no $program: build the tests first" >&2; exit 2; }
# The tests' output, kept for a look at the single figures.
log="$build/desktop_stop_bench.log"
: >"$log"
filter='RunStopOnTheDesktop.*:DesktopLoadStop.*:DesktopClose.*:BatchStopOnADesktop.*'
failed=0
for ((r = 1; r <= rounds; ++r)); do
  echo "round $r of $rounds: $filter" >&2
  QT_QPA_PLATFORM=offscreen "$program" --gtest_filter="$filter" >>"$log" 2>&1 || failed=1
done

# "[ measure ]" lines of the tests, one figure each, by kind.
awk '
  function add(kind, ms) { n[kind]++; v[kind, n[kind]] = ms + 0 }
  /\[ measure \].*: input to stop -?[0-9]+ ms/ {
    match($0, /input to stop -?[0-9]+ ms/); ms = substr($0, RSTART + 14, RLENGTH - 17); if (ms + 0 >= 0) add("load", ms)
  }
  /\[ measure \].*Escape sent, the run ended [0-9]+ ms later/ {
    match($0, /the run ended [0-9]+ ms later/); add("recompute", substr($0, RSTART + 14, RLENGTH - 20))
    match($0, /\] .*: Escape sent/); step = substr($0, RSTART + 2, RLENGTH - 15)
    match($0, /the run ended [0-9]+ ms later/); add("recompute: " step, substr($0, RSTART + 14, RLENGTH - 20))
  }
  /\[ measure \].*the stop was registered [0-9]+ ms after its start/ {
    match($0, /registered [0-9]+ ms/); add("batch", substr($0, RSTART + 11, RLENGTH - 14))
  }
  /\[ measure \] close during a load: close to end [0-9]+ ms/ {
    match($0, /end [0-9]+ ms/); add("close during a load (to the end)", substr($0, RSTART + 4, RLENGTH - 7))
  }
  /\[ measure \] close during a recompute: close to question [0-9]+ ms/ {
    match($0, /question [0-9]+ ms/); add("close during a recompute (to the question)", substr($0, RSTART + 9, RLENGTH - 12))
  }
  END {
    goal["load"] = 500; goal["recompute"] = 500; goal["batch"] = 500
    goal["close during a load (to the end)"] = 2000; goal["close during a recompute (to the question)"] = 2000
    printf "%-46s %5s %9s %9s %9s  %s\n", "stop", "n", "median", "largest", "goal", ""
    for (k in n) keys[++m] = k
    for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (keys[j] < keys[i]) { t = keys[i]; keys[i] = keys[j]; keys[j] = t }
    for (i = 1; i <= m; ++i) {
      k = keys[i]; c = n[k]
      for (a = 1; a <= c; ++a) sorted[a] = v[k, a]
      for (a = 1; a <= c; ++a) for (b = a + 1; b <= c; ++b) if (sorted[b] < sorted[a]) { t = sorted[a]; sorted[a] = sorted[b]; sorted[b] = t }
      kind = k; sub(/:.*/, "", kind)
      g = (kind in goal) ? sprintf("%d ms", goal[kind]) : "-"
      verdict = (kind in goal) ? (sorted[c] <= goal[kind] ? "met" : "NOT met") : ""
      printf "%-46s %5d %6d ms %6d ms %9s  %s\n", k, c, sorted[int((c + 1) / 2)], sorted[c], g, verdict
    }
  }' "$log"
if ((failed)); then
  echo "some desktop tests failed: their figures are incomplete; the log: $log" >&2
  grep -E "FAILED|Failure" "$log" >&2
  exit 1
fi
