#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test.
#   scripts/test.sh              the native build and the Windows build (tests under wine)
#   scripts/test.sh PRESET...    only these: native, sanitize, windows
# The Windows build's end-to-end tests drive Launcher.exe and kdm.exe from native test programs
# (kdm.exe against the Linux kdm), so `windows` also builds those in the native build and runs
# them.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(native windows)
scripts/install-deps.sh "${presets[@]}"

with_windows=false
for preset in "${presets[@]}"; do
  [ "$preset" = windows ] && with_windows=true
done
windows_build_dir="$PWD/build/windows"

# The Windows build's unit tests run under wine, in a wine prefix of the build's own, with an
# X server of their own for the window tests.
run_windows_tests() {
  cmake --preset windows
  cmake --build --preset windows
  export WINEPREFIX="$windows_build_dir/wine-prefix" WINEDEBUG=-all
  trap 'wineserver -k 2>/dev/null || true' EXIT
  # A 64-bit Windows, which runs the 32-bit test programs as most PCs run the disc's. A prefix
  # made before wine's 32-bit part was there cannot run them: it is made anew.
  if [ -d "$WINEPREFIX" ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    wineboot --init >/dev/null 2>&1
    # No window manager on the tests' display: without this wine waits 2 s for one at every
    # hide of a window it would hand over.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
    wineserver --wait
    # Nothing of the host is reached but this checkout, the drive S: that the test programs and
    # their working folders are on: no drive Z: (the whole file system), and the user's folders,
    # which wineboot links into the home folder, are folders of the prefix.
    rm -f "$WINEPREFIX/dosdevices/z:"
    ln -s "$PWD" "$WINEPREFIX/dosdevices/s:"
    find "$WINEPREFIX/drive_c/users" -type l | while read -r link; do
      rm "$link" && mkdir "$link"
    done
  fi
  xvfb-run -a -n 91 -s "-screen 0 1024x768x24" ctest --preset windows
  wineserver -k 2>/dev/null || true
  trap - EXIT
  unset WINEPREFIX
}

native_options=()
if $with_windows; then
  run_windows_tests
  native_options=(-DLAUNCHER_WINDOWS_BUILD_DIR="$windows_build_dir")
fi

native_done=false
for preset in "${presets[@]}"; do
  case "$preset" in
    windows) ;;
    native)
      cmake --preset native "${native_options[@]}"
      cmake --build --preset native
      ctest --preset native
      native_done=true
      ;;
    *)
      cmake --preset "$preset"
      cmake --build --preset "$preset"
      ctest --preset "$preset"
      ;;
  esac
done

# Asked for the Windows build alone: its end-to-end tests still need their native driver.
if $with_windows && ! $native_done; then
  cmake --preset native "${native_options[@]}"
  cmake --build --preset native --target wine_end_to_end_tests wine_kdm_tests
  ctest --preset native -L wine_end_to_end
fi
