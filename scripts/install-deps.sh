#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when one is missing.
#   scripts/install-deps.sh            for the Linux builds
#   scripts/install-deps.sh windows    for the Windows cross build and its tests under wine too
set -euo pipefail

packages=(cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libcli11-dev libjpeg62-turbo-dev libpng-dev imagemagick liblnk-dev
          libbfio-dev libgtk-3-dev libsdl2-dev xvfb xauth xdotool x11-utils libxtst-dev)
for target in "$@"; do
  if [ "$target" = windows ]; then
    packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64)
  fi
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
