#!/usr/bin/env bash
# Sets up what is missing, builds the Linux Launcher and the sample disc, and starts the disc's
# menu. Without a display the menu runs under Xvfb for a few seconds, and a screenshot of it is
# saved instead.
#   scripts/demo.sh                  the menu on this display (or a screenshot without one)
#   scripts/demo.sh --screenshot     always the screenshot, under Xvfb
#   scripts/demo.sh --windows [--screenshot]
#                                    the Windows programs on the same disc, under wine, with
#                                    the disc as drive D:, a CD-ROM
#   scripts/demo.sh --image          build/native/demo/demo.iso: the disc as an image, with
#                                    autorun.inf, the Linux and the Windows programs
set -euo pipefail
cd "$(dirname "$0")/.."

windows=false
image=false
if [ "${1:-}" = --windows ]; then
  windows=true
  shift
elif [ "${1:-}" = --image ]; then
  windows=true
  image=true
  shift
fi

preset=native
build=build/$preset
disc=$PWD/$build/demo/disc

if $windows; then
  scripts/install-deps.sh windows
else
  scripts/install-deps.sh
fi
cmake --preset "$preset"
cmake --build --preset "$preset" --target demo_disc

# A virtual display of our own, for a run without a display: its number goes to $DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
}

# The Windows disc: the same pictures, shapes, container, sound and pages, with the Windows
# programs and the one line of the script that names the disc's program. The Windows build
# makes hello.exe in its folder itself.
windows_disc=$PWD/build/windows/demo/disc
make_windows_disc() {
  mkdir -p "$windows_disc"
  (cd "$disc" && find . -type f ! -name Launcher ! -name indexopener ! -path ./Programs/hello \
     -exec cp --parents -p -u {} "$windows_disc" \;)
  cp -p -u build/windows/src/backends/win32/Launcher.exe \
    build/windows/src/indexopener/indexopener.exe "$windows_disc"
  sed -i 's|^HELLOPROGRAM="\\Programs\\hello"|HELLOPROGRAM="\\Programs\\hello.exe"|' \
    "$windows_disc/launcher.kdm"
}

if $windows; then
  cmake --preset windows
  cmake --build --preset windows --target Launcher indexopener demo_hello
fi

if $image; then
  # One image for both systems: Windows reads its Joliet names and sees the Windows disc, with
  # autorun.inf; Linux reads the Rock Ridge names and sees the Linux disc. What both discs hold
  # alike (the pictures, shapes, container, sound and pages) is stored once.
  cmake --build --preset "$preset" --target kdm
  make_windows_disc
  iso=$PWD/$build/demo/demo.iso
  "$build/src/tools/kdm/kdm" image "$disc" "$iso" --windows-folder "$windows_disc" \
    --label DEMO_DISC --autorun
  echo "The sample disc as an image: $iso"
  exit 0
fi

if $windows; then
  make_windows_disc

  # A wine prefix of the demo's own, where the disc folder is drive D:, a CD-ROM.
  export WINEPREFIX=$PWD/build/windows/demo/wine-prefix WINEDEBUG=-all
  [ -d "$WINEPREFIX/drive_c" ] || wineboot --init >/dev/null 2>&1
  ln -sfn "$windows_disc" "$WINEPREFIX/dosdevices/d:"
  # `wine reg` is the 32-bit reg, which in a 64-bit prefix writes the 32-bit view of the
  # registry, where wine's drive service never looks: /reg:64 names the view it reads.
  view=()
  [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] && view=(/reg:64)
  wine reg add 'HKLM\Software\Wine\Drives' /v d: /d cdrom /f "${view[@]}" >/dev/null
  wineserver --wait

  if [ "${1:-}" != --screenshot ] && [ -n "${DISPLAY:-}" ]; then
    echo "Starting the sample disc's menu under wine: D:\\Launcher.exe ($windows_disc)"
    exec wine 'D:\Launcher.exe'
  fi
  screenshot=$PWD/build/windows/demo/screenshot.png
  work=$(mktemp -d)
  trap 'wineserver -k 2>/dev/null || true; kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
  start_xvfb
  wine 'D:\Launcher.exe' &
  sleep 8
  import -window root "$screenshot"
  echo "The Windows programs ran the sample disc under wine on a virtual display. Screenshot: $screenshot"
  exit 0
fi

# The disc folder becomes a drive of its own, as a mounted disc is, so that what the menu does
# from the disc's root (its program, its disc check) finds the disc: a bind mount of the folder
# onto itself, private to this command's mount namespace (and, without root, its user
# namespace). Where the system allows neither, the Launcher runs from the folder as it is, and
# those parts then look for the disc at the root of the folder's drive.
launch=("$disc/Launcher")
mount_disc='mount --bind "$0" "$0" && exec "$0/Launcher"'
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
  launch=(unshare --mount --propagation private sh -c "$mount_disc" "$disc")
elif unshare --user --map-root-user --mount true 2>/dev/null; then
  launch=(unshare --user --map-root-user --mount sh -c "$mount_disc" "$disc")
else
  echo "Note: the disc folder cannot be mounted as a drive here; the menu's program asks for the disc." >&2
fi

if [ "${1:-}" != --screenshot ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  echo "Starting the sample disc's menu: $disc/Launcher"
  exec "${launch[@]}"
fi

# No display: a virtual one of our own, the menu on it, and a picture of the screen.
screenshot=$PWD/$build/demo/screenshot.png
work=$(mktemp -d)
trap 'kill "${launcher_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

start_xvfb

# The menu's storage file and identity lock stay in the temporary folder, away from the user's;
# a virtual display has no one to hear the click sound.
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "${launch[@]}" &
launcher_pid=$!
# The welcome window closes itself after four seconds; the picture shows the menu behind it.
sleep 6
kill -0 "$launcher_pid" 2>/dev/null || { echo "The Launcher ended before its menu was seen" >&2; exit 1; }
import -window root "$screenshot"
echo "No display here: the sample disc's menu ran under Xvfb. Screenshot: $screenshot"
