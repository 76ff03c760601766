#!/usr/bin/env bash
# Checks the include arrows of src/ against the layers: every arrow points down or sideways,
# never up. Prints each include that breaks a rule and exits 1 when there is one.
#   the seam (platform/)   standard headers and the seam only
#   the core, bottom up    support, pictures, shapes, sprites, interpreter, main: each includes
#                          the seam, its own folder and the layers below it
#   backends/<name>/       the seam, support, pictures, shapes and other backends; a backend's
#                          program entry (*_main.cpp) also the program's main form (main/)
#   backends/loop/         the seam only: the rules every backend's loop shares
#   indexopener/           its own folder only: it links nothing of the launcher
#   tools/                 any layer (kdm is a program over the headless backend)
set -euo pipefail
cd "$(dirname "$0")/../src"

core=(support pictures shapes sprites interpreter main)
allowed_for() {
  local file=$1 folder=${1%%/*}
  case "$folder" in
    platform) echo "platform" ;;
    indexopener) echo "indexopener" ;;
    tools) echo "platform ${core[*]} backends/* tools" ;;
    backends)
      if [[ "$file" == backends/loop/* ]]; then
        echo "platform backends/loop"
        return
      fi
      local allowed="platform support pictures shapes backends/*"
      [[ "$file" == *_main.cpp ]] && allowed="$allowed main"
      echo "$allowed" ;;
    *)
      local allowed="platform"
      for layer in "${core[@]}"; do
        allowed="$allowed $layer"
        [ "$layer" = "$folder" ] && break
      done
      echo "$allowed" ;;
  esac
}

status=0
while IFS= read -r -d '' file; do
  file=${file#./}
  allowed=$(allowed_for "$file")
  while IFS= read -r line; do
    target=$(sed -E 's/^[0-9]+:#include "([^"]+)".*/\1/' <<<"$line")
    # A header of the same folder, named without its folder.
    [[ "$target" != */* ]] && continue
    top=${target%%/*}
    # A backend is named with its folder: backends/<name>.
    if [ "$top" = backends ]; then
      rest=${target#backends/}
      top="backends/${rest%%/*}"
    fi
    permitted=false
    for layer in $allowed; do
      # shellcheck disable=SC2053 # a layer may be a pattern (backends/*)
      [[ "$top" == $layer ]] && permitted=true && break
    done
    if ! $permitted; then
      echo "src/$file:${line%%:*}: includes \"$target\": $top is not below $(dirname "$file")"
      status=1
    fi
  done < <(grep -n '^#include "' "$file" || true)
done < <(find . -name '*.h' -print0 -o -name '*.cpp' -print0)
[ $status -eq 0 ] && echo "src/: every include points down the layers"
exit $status
