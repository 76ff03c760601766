#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when one is missing.
#   scripts/install-deps.sh            for the Linux builds
#   scripts/install-deps.sh windows    for the Windows cross build and its tests under wine too
set -euo pipefail

# fuseiso and xorriso: the end-to-end tests master the menu disc's image and mount it as a disc.
packages=(cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libpixman-1-dev
          nlohmann-json3-dev libcli11-dev libjpeg62-turbo-dev libpng-dev imagemagick liblnk-dev
          libbfio-dev libgtk-3-dev libturbojpeg0-dev libsdl2-dev xvfb xauth xdotool x11-utils libxtst-dev)
# libisofs writes the images of kdm image, xorriso reads them back in its tests, and fuseiso
# mounts images in the end-to-end tests.
packages+=(libisofs-dev xorriso fuseiso)
with_windows=false
for target in "$@"; do
  if [ "$target" = windows ]; then
    # The Windows programs are 32-bit: wine runs them with its 32-bit part (wine32, of the i386
    # architecture), in 32-bit prefixes and in 64-bit ones (wine64) alike.
    # zlib for kdm.exe's PNG snapshots (there is no libpng for mingw-w64); passwd's useradd
    # makes the standard user that the end-to-end tests run wine as.
    packages+=(g++-mingw-w64-i686-posix googletest libz-mingw-w64-dev wine wine64 wine32:i386
               passwd)
    with_windows=true
  fi
done

# node and npm check kdm's SARIF output against the SARIF schema (the test labelled sarif) and
# tokenize scripts with the editor grammar of editors/vscode (the tests labelled editor). A
# machine may have them from elsewhere than Debian's packages, so the commands are looked for.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if $with_windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
