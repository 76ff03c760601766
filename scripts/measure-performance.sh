#!/usr/bin/env bash
# Measures the desktop Launcher on the sample disc under a virtual X display:
#   - the CPU time of an idle menu (nothing changing, no animation) and of a full-screen menu with
#     one animation playing, as a share of one core over a stretch of wall-clock time;
#   - the time from the process's start to its first painted frame, and how much of it the
#     disc's pictures take to decode (benchmarks/first_frame_timing), with the moments between:
#     the start sequence's wait begun, the script's first window made, its first window shown;
#     beside it, in the same run, the first frame of a minimal GTK program that shows the disc's
#     background picture (benchmarks/first_frame_peer);
#   - the resident memory of the settled menu beside the peer's settled window.
# Figures and their meaning: docs/performance.md.
#   scripts/measure-performance.sh [SECONDS]    (the stretch of each CPU figure; default 20)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
build=build/native
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target Launcher demo_disc first_frame_timing \
  first_frame_peer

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

# The peer: the same picture in a window of its own, started as the Launcher is. It starts GTK
# without OpenGL, as the Launcher does, so that both load the same libraries.
peer=("$build/benchmarks/first_frame_peer")
picture=$build/demo/work/background.bmp
peer_start() { GDK_GL=disable "${peer[@]}" "$@"; }

# The median of column COLUMN of FILE.
median() {
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
    END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "First frame of the sample disc and of the peer, 10 starts each, interleaved"
echo "(milliseconds from the process's start; after-wait: the frame less the end of the start"
echo "sequence's wait, 100 ms after the loop's start):"
printf '%-7s %-7s %-7s %-7s %-7s %-7s %-7s %-11s %s\n' main wait window show frame decode \
  beyond after-wait peer
for _ in $(seq 10); do
  "$work/disc/first_frame_timing" "$(date +%s%N)" | awk -F': ' '
    /to main/ { main = $2 } /to the start sequence/ { wait = $2 }
    /first window/ { window = $2 } /first show/ { show = $2 } /first frame/ { frame = $2 }
    /decoding its/ { decode = $2 } /beyond/ { beyond = $2 } /after the start/ { after = $2 }
    END { printf "%-7s %-7s %-7s %-7s %-7s %-7s %-7s %-11s ", main + 0, wait + 0, window + 0,
          show + 0, frame + 0, decode + 0, beyond + 0, after + 0 }'
  peer_start "$(date +%s%N)" "$picture" | awk -F': ' '/first frame/ { print $2 + 0 }'
done | tee "$work/starts"
frame=$(median "$work/starts" 5)
after=$(median "$work/starts" 8)
peer_frame=$(median "$work/starts" 9)
echo "median beyond decoding: $(median "$work/starts" 7) ms"
awk -v a="$after" -v f="$frame" -v p="$peer_frame" 'BEGIN {
  printf "median first frame: %s ms, the peer'"'"'s: %s ms\n", f, p
  printf "median first frame less the mandated 100 ms: %.1f ms (goal: 20 ms at most), " \
    "%.2f of the peer'"'"'s first frame\n", f - 100, (f - 100) / p
  printf "median first frame after the wait'"'"'s end: %s ms\n", a }'

# Resident memory once settled (the welcome window has closed itself): the Launcher on the sample
# disc beside the peer; the menu may hold the peer's plus the pixels of its pictures and of its
# windows' two images (composed view and toolkit surface, 4 bytes a pixel each).
vm_rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
settled_rss_kb() {
  "$@" >/dev/null &
  local pid=$!
  pids+=("$pid")
  sleep 6
  vm_rss_kb "$pid"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
pictures_bytes=$("$work/disc/first_frame_timing" "$(date +%s%N)" |
  awk -F': ' '/pixels of its pictures/ { print $2 + 0 }')
windows_bytes=$((2 * 4 * 640 * 400))  # the menu window; the welcome window is hidden by then
ours_kb=$(settled_rss_kb "$work/disc/Launcher")
peer_kb=$(GDK_GL=disable settled_rss_kb "${peer[@]}" "$(date +%s%N)" "$picture" --stay)
awk -v o="$ours_kb" -v p="$peer_kb" -v b="$((pictures_bytes + windows_bytes))" 'BEGIN {
  printf "settled VmRSS: %d kB, the peer'"'"'s: %d kB, the menu'"'"'s pixels: %d kB\n", o, p,
    b / 1024
  printf "VmRSS - the peer'"'"'s - pixels: %d kB (goal: 0 at most)\n", o - p - b / 1024 }'
