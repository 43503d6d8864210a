#!/usr/bin/env bash
# Times what CI does, the way CI does it: a fresh clone of the committed HEAD,
# `.ci/run` with CI=true, no compiler cache, pinned to a number of cores
# (default 2, the smallest machine CI may get; the last cores of this
# machine). Prints the minutes of the build, the tests and the sanitizer pass
# and the whole run, with the processor time of each, and the machine's load
# average before and after (other work on the machine lengthens the minutes,
# hardly the processor time); the full log stays in the printed folder.
#   scripts/ci_time.sh [cores]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cores="${1:-2}"
total="$(nproc --all)"
if ((cores < 1 || cores > total)); then
  echo "usage: $0 [cores]   (1 to $total)" >&2
  exit 2
fi
cpus="$(seq -s, $((total - cores)) $((total - 1)))"
work="$(mktemp -d "${TMPDIR:-/tmp}/kf-ci-time.XXXXXX")"
git clone -q "$here" "$work/keenframe"
echo "Fresh clone of $(git -C "$here" rev-parse --short HEAD) in $work/keenframe, cores $cpus, no compiler cache"

# The processor time (user and system) of this shell's ended children, in
# seconds (fields 16 and 17 of its stat).
children_cpu() {
  local stat
  stat=$(< "/proc/$$/stat")
  stat=${stat##*) }
  awk -v ticks="$(getconf CLK_TCK)" '{ printf "%d", ($14 + $15) / ticks }' <<< "$stat"
}
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
cpu_before=$(children_cpu)
start=$SECONDS
rc=0
(cd "$work/keenframe" && CI=true CCACHE_DISABLE=1 taskset -c "$cpus" bash .ci/run) </dev/null >"$work/ci.log" 2>&1 || rc=$?
elapsed=$((SECONDS - start))
cpu=$(( $(children_cpu) - cpu_before ))

grep '^kf.sh: ' "$work/ci.log" || true
grep -E '^[0-9]+% tests passed|tests failed out of' "$work/ci.log" || true
printf 'whole run: %d min %d s on %d cores, %d s of processor time, exit code %d (log: %s)\n' \
  $((elapsed / 60)) $((elapsed % 60)) "$cores" "$cpu" "$rc" "$work/ci.log"
echo "load average of the machine ($(nproc --all) cores) before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$rc"
