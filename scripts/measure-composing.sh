#!/usr/bin/env bash
# Composing the benchmark's menu frame, against pixman composing the same scene (the benchmark
# checks pixman's frame equal to ours before timing), with 10, 40, 160 and 640 sprites:
#   - interleaved: both in one process, their repetitions in random order;
#   - fresh processes: each benchmark alone in a process of its own, in turn, RUNS times, as a
#     starting Launcher composes (where its bitmaps lie is the allocator's first choice).
# Prints, for each sprite count, the medians, their ratio (ours / pixman) and the range of the
# ratio over the repetitions. Figures and their meaning: docs/performance.md.
#   scripts/measure-composing.sh [RUNS]    (repetitions of each; default 5)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
cmake --preset native >/dev/null
cmake --build --preset native --target sprite_benchmarks >/dev/null
bench=build/native/benchmarks/sprite_benchmarks
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --benchmark_filter='ComposeMenuFrame' --benchmark_enable_random_interleaving=true \
  --benchmark_repetitions="$runs" --benchmark_format=json >"$work/interleaved.json" 2>/dev/null
for run in $(seq "$runs"); do
  for count in 10 40 160 640; do
    for name in BM_ComposeMenuFrame BM_PixmanComposeMenuFrame; do
      "$bench" --benchmark_filter="^$name/$count\$" --benchmark_format=json \
        >"$work/fresh-$run-$name-$count.json" 2>/dev/null
    done
  done
done

python3 - "$work" "$runs" <<'PY'
import json, statistics, sys, glob, os
work, runs = sys.argv[1], int(sys.argv[2])
def times(path):
    return [b["real_time"] for b in json.load(open(path))["benchmarks"]
            if b.get("run_type") == "iteration"]
def report(title, ours, peer):
    print(title)
    print("  sprites  ours (ms)  pixman (ms)  ratio  ratio range")
    for count in (10, 40, 160, 640):
        a, b = ours[count], peer[count]
        ratios = [x / y for x, y in zip(a, b)]
        print(f"  {count:7}  {statistics.median(a):9.2f}  {statistics.median(b):11.2f}"
              f"  {statistics.median(a) / statistics.median(b):5.2f}"
              f"  {min(ratios):.2f}-{max(ratios):.2f}")
inter = json.load(open(os.path.join(work, "interleaved.json")))["benchmarks"]
def pick(name):
    out = {}
    for b in inter:
        if b.get("run_type") != "iteration": continue
        base, count = b["run_name"].split("/")
        if base == name: out.setdefault(int(count), []).append(b["real_time"])
    return out
report("interleaved, one process", pick("BM_ComposeMenuFrame"), pick("BM_PixmanComposeMenuFrame"))
def fresh(name):
    return {c: [times(os.path.join(work, f"fresh-{r}-{name}-{c}.json"))[0]
                for r in range(1, runs + 1)] for c in (10, 40, 160, 640)}
report("fresh processes", fresh("BM_ComposeMenuFrame"), fresh("BM_PixmanComposeMenuFrame"))
PY
