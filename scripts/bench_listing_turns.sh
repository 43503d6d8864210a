#!/usr/bin/env bash
# The listing benchmark (bench/bench_listing.cpp) of two builds in turns,
# each case in a process of its own (so the decoder figure is that case's),
# A B A B ..., pinned to the same cores, and the medians side by side.
#
#   scripts/bench_listing_turns.sh <build A> <build B> [rounds] [case pattern]
#
# Environment:
#   KF_BENCH_CPUS         cores for taskset -c (default 2,3)
#   KF_BENCH_LISTING_DIR  where the photo folders are kept (default: a folder
#                         under the first build, made on the first run)
#   KF_BENCH_LISTING_CAP_MB  passed on: a listing that grows beyond it ends
# Each run's JSON goes to <build B>/bench-listing/; the machine's load
# average is printed before every run.
set -euo pipefail
a="${1:?build A}" b="${2:?build B}" rounds="${3:-3}" pattern="${4:-BM_List/}"
cpus="${KF_BENCH_CPUS:-2,3}"
export KF_BENCH_LISTING_DIR="${KF_BENCH_LISTING_DIR:-$a/bench-listing-photos}"
export QT_QPA_PLATFORM=offscreen
out="$b/bench-listing"
mkdir -p "$out"
cases=$(cd "$b/bench" && ./bench_listing --benchmark_list_tests --benchmark_filter="$pattern" 2>/dev/null | grep '^BM_')
for ((r = 1; r <= rounds; ++r)); do
  for c in $cases; do
    for side in A B; do
      dir=$a
      [ "$side" = B ] && dir=$b
      echo "round $r, $side, $c; load: $(cut -d' ' -f1-3 /proc/loadavg)"
      json="$out/$(tr '/' '_' <<<"$c").$side.$r.json"
      (cd "$dir/bench" && taskset -c "$cpus" ./bench_listing --benchmark_filter="^$c\$" \
        --benchmark_out="$json" --benchmark_out_format=json >/dev/null) || echo "  (failed)"
    done
  done
done
python3 - "$out" <<'EOF'
import json, glob, os, statistics, sys
out = sys.argv[1]
rows = {}
for path in glob.glob(os.path.join(out, "*.json")):
    name, side, _ = os.path.basename(path).rsplit(".", 3)[:3]
    try:
        data = json.load(open(path))
    except ValueError:
        continue
    for bm in data.get("benchmarks", []):
        if bm.get("error_occurred"):
            continue
        rows.setdefault((bm["name"], side), []).append(bm)
keys = ["photos", "capped", "s_to_done", "ms_per_photo", "peak_MB", "final_MB", "MB_per_photo", "decoder_peak_MB"]
print("case side runs " + " ".join(keys))
for (name, side) in sorted(rows):
    runs = rows[(name, side)]
    med = [statistics.median(float(r.get(k, 0)) for r in runs) for k in keys]
    print(f"{name} {side} {len(runs)} " + " ".join(f"{v:.3g}" for v in med))
EOF
