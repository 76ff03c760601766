#!/usr/bin/env bash
# Times `kdm run --render` writing ten frames of the sample disc (every 300 ms of its first 3 s,
# the welcome window over the menu and the menu alone), whole processes, with hyperfine; beside
# another kdm in the same run when one is given (a build of an earlier commit: check it out in
# a scratch folder, `cmake -S . -B /tmp/old -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo` and
# `cmake --build /tmp/old --target kdm`). Figures: docs/performance.md.
#   scripts/time-render.sh [OTHER_KDM]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/native
cmake --preset native >/dev/null
cmake --build --preset native --target kdm demo_disc >/dev/null
command -v hyperfine >/dev/null || {
  echo "hyperfine is missing: apt-get install -y hyperfine" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
disc=$(realpath "$build/demo/disc")

# The command line of one kdm: its frames go to a folder of their own.
render() {
  local kdm=$1 out=$2
  local line="'$kdm' run --drive 'D=$disc' --exe 'D:\\Launcher.exe' --until 3000"
  for frame in $(seq 10); do line+=" --render $((frame * 300))=$out/frame$frame.png"; done
  echo "$line"
}

mkdir "$work/this"
commands=(-n "kdm (this tree)" "$(render "$(realpath "$build/src/tools/kdm/kdm")" "$work/this")")
if [ $# -ge 1 ]; then
  mkdir "$work/other"
  commands+=(-n "kdm ($1)" "$(render "$(realpath "$1")" "$work/other")")
fi
hyperfine --warmup 3 --runs 30 --output=null "${commands[@]}"
