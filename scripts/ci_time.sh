#!/usr/bin/env bash
# Times what CI does, the way CI does it: a fresh clone of the committed HEAD,
# `.ci/run` with CI=true, no compiler cache, pinned to a number of cores
# (default 2, the smallest machine CI may get; the last cores of this
# machine). Prints the minutes of the build, the tests and the sanitizer pass
# and the whole run; the full log stays in the printed folder.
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

start=$SECONDS
rc=0
(cd "$work/keenframe" && CI=true CCACHE_DISABLE=1 taskset -c "$cpus" bash .ci/run) </dev/null >"$work/ci.log" 2>&1 || rc=$?
elapsed=$((SECONDS - start))

grep '^kf.sh: ' "$work/ci.log" || true
grep -E '^[0-9]+% tests passed|tests failed out of' "$work/ci.log" || true
printf 'whole run: %d min %d s on %d cores, exit code %d (log: %s)\n' \
  $((elapsed / 60)) $((elapsed % 60)) "$cores" "$rc" "$work/ci.log"
exit "$rc"
