#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs each on its seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    SECONDS a target (default 60); every target when
#                                            none is named; the targets run side by side
#   scripts/fuzz.sh --runs N [SECONDS] ...   at most N inputs a target, from a fixed random
#                                            seed, so a run gives the same result each time
#                                            (CI's short run)
# Seeds come from the script fixtures and from the sample disc, which the native build draws
# (pictures, shapes, the compound file, the sound); the corpora grow in build/fuzz/corpus/.
# A finding stops its target with the reproducer in build/fuzz/findings/ and a failing status.
set -euo pipefail
cd "$(dirname "$0")/.."

limits=()
if [ "${1:-}" = --runs ]; then
  limits=(-runs="$2" -seed=1)
  shift 2
fi
seconds=${1:-60}
shift || true
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target demo_disc
cmake --preset fuzz
cmake --build --preset fuzz

fuzz_dir=build/fuzz/fuzz
corpus_root=build/fuzz/corpus
findings=build/fuzz/findings
demo=build/native/demo/disc
mkdir -p "$corpus_root" "$findings"

# Seeds: files of the kinds a target reads, and a few lines of text for the text readers.
seed() {
  local target=$1
  local dir=$corpus_root/$target
  mkdir -p "$dir"
  case "$target" in
    fuzz_script_run)
      cp demo/launcher.kdm "$dir/demo.kdm"
      # The cases share file names: each is kept under a name of its own.
      i=0
      for f in tests/scripts/cases/*/*.kdm; do
        if [ -f "$f" ]; then cp "$f" "$dir/case$((i += 1)).kdm"; fi
      done ;;
    fuzz_region_record) find "$demo" -name '*.rgn' -size -100k -exec cp -t "$dir" {} + ;;
    fuzz_region_payload)
      # The payload is what follows the record's 5-byte head.
      for f in "$demo"/*.rgn; do tail -c +6 "$f" >"$dir/$(basename "$f").payload"; done ;;
    fuzz_compound_reader)
      # Small containers of the disc's small pictures (the disc's own menu.dat is too large).
      build/native/src/tools/kdm/kdm pack "$dir/two.dat" "$demo/pictures/next1.bmp" \
        "$demo/pictures/pager1.bmp" >/dev/null
      build/native/src/tools/kdm/kdm pack "$dir/one.dat" "$demo/pictures/next1.bmp" >/dev/null ;;
    fuzz_picture)
      find "$demo/pictures" -iname '*.bmp' -size -100k -exec cp -t "$dir" {} +
      # JPEG pictures of three kinds: colour, greyscale, progressive.
      convert -size 16x8 gradient:red-blue "$dir/colour.jpg"
      convert -size 16x8 gradient: -colorspace Gray "$dir/grey.jpg"
      convert -size 24x16 gradient:green-yellow -interlace JPEG "$dir/progressive.jpg" ;;
    fuzz_lnk_shortcut) build/fuzz/fuzz/make_lnk_seeds "$dir" ;;
    fuzz_sdl_wave | fuzz_wave_image)
      cp "$demo/click.wav" "$dir/click.wav"
      # The same samples claiming 1 Hz (the rate is at byte 24 of its plain header).
      cp "$demo/click.wav" "$dir/one-hertz.wav"
      printf '\001\000\000\000' | dd of="$dir/one-hertz.wav" bs=1 seek=24 conv=notrunc status=none ;;
    fuzz_ini_file)
      printf '[Storage]\nVisits=3\n; note\n[Apps]\nCDT-7=C:\\Program Files\\Tool\\tool.exe\n' \
        >"$dir/storage.ini"
      # The same file saved by other editors: as UTF-16 and as UTF-8 with their byte-order
      # marks, and with lone CRs; and a UTF-16 file of the names the target always tries.
      { printf '\xFF\xFE'; printf '[Storage]\r\nVisits=3\r\n[Apps]\r\nCDT-7=\xE9\r\n' |
        iconv -f CP1252 -t UTF-16LE; } >"$dir/storage-utf16.ini"
      { printf '\xFF\xFE'; printf '[A]\r\nb=1\r\nVolume\r\n[Launcher]\r\nVolume=2' |
        iconv -f CP1252 -t UTF-16LE; } >"$dir/names-utf16.ini"
      printf '\xEF\xBB\xBF[Launcher]\r\nVolume=\xC3\xA9\r\n' >"$dir/storage-utf8.ini"
      printf "[Launcher]\\rVolume='3'\\rb\\r[A]\\rb=\\x1A\\r" >"$dir/storage-cr.ini" ;;
    fuzz_desktop_entry)
      printf '[Desktop Entry]\nType=Application\nName=Tool\nExec=tool --open "%%f" a\\ b\nPath=/opt/tool\n' \
        >"$dir/tool.desktop" ;;
    fuzz_windows_path) printf 'D:\\Pictures\\..\\menu.BMP' >"$dir/path" ;;
    fuzz_command_line) printf 'tool.exe "a b" c\\"d \\\\\\"e "" f' >"$dir/line" ;;
    *) ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$fuzz_dir"/fuzz_*; do
    [ -x "$program" ] && targets+=("$(basename "$program")")
  done
fi

# The targets run side by side, one process each; the seeds are made first.
for target in "${targets[@]}"; do seed "$target"; done
declare -A runs=()
for target in "${targets[@]}"; do
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  echo "== $target: $seconds s"
  "$fuzz_dir/$target" "$corpus_root/$target" "${dictionary[@]}" \
    "${limits[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 >"build/fuzz/$target.log" 2>&1 &
  runs[$target]=$!
done

failed=()
for target in "${targets[@]}"; do
  if wait "${runs[$target]}"; then
    echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$target.log" \
      | grep -o '[0-9]*$') runs, no finding"
  else
    failed+=("$target")
    tail -30 "build/fuzz/$target.log"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (reproducers in $findings/)" >&2
  exit 1
fi
echo "No finding in ${#targets[@]} targets."
