#!/usr/bin/env bash
# Measures the desktop Launcher on the sample disc under a virtual X display:
#   - the CPU time of an idle menu (nothing changing, no animation) and of a full-screen menu with
#     one animation playing, as a share of one core over a stretch of wall-clock time;
#   - the time from the process's start to its first painted frame, and how much of it the
#     disc's pictures take to decode (benchmarks/first_frame_timing), with the moments between:
#     the script's first window made, its first window shown.
# Figures and their meaning: docs/performance.md.
#   scripts/measure-performance.sh [SECONDS]    (the stretch of each CPU figure; default 20)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
build=build/native
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target Launcher demo_disc first_frame_timing

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime

# A copy of the sample disc with the programs beside its script, as on a real disc.
cp -r "$build/demo/disc" "$work/disc"
cp "$build/benchmarks/first_frame_timing" "$work/disc/"
cp benchmarks/discs/full_screen_animation.kdm "$work/disc/"

# User and system CPU time of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Runs the Launcher on ARGUMENT, lets it settle, and prints its share of one core.
cpu_share() {
  "$work/disc/Launcher" "$@" &
  local pid=$!
  pids+=("$pid")
  sleep 6
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%.2f%% of one core\n", 100 * ticks / hz / s }'
}

echo "Idle sample-disc menu, $seconds s: $(cpu_share)"
echo "Full-screen menu with one animation, $seconds s: $(cpu_share full_screen_animation.kdm)"

echo "First frame of the sample disc, 10 starts (milliseconds from the process's start):"
printf '%-9s %-9s %-9s %-9s %s\n' window show frame decode beyond
for _ in $(seq 10); do
  "$work/disc/first_frame_timing" "$(date +%s%N)" | awk -F': ' '
    /first window/ { window = $2 } /first show/ { show = $2 }
    /first frame/ { frame = $2 } /decoding its/ { decode = $2 } /beyond/ { beyond = $2 }
    END { printf "%-9s %-9s %-9s %-9s %s\n", window + 0, show + 0, frame + 0, decode + 0,
          beyond + 0 }'
done | tee "$work/starts"
sort -n -k5 "$work/starts" | awk '{ v[NR] = $5 } END { printf "median beyond decoding: %s ms\n", (v[5] + v[6]) / 2 }'
