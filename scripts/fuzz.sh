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
    fuzz_stored_records)
      # Records that hold, one that names another file, a relative and a network path; values
      # in each integer form.
      printf '[Storage]\r\nDisc=CD1\r\nVisits=0x10\r\nName=Ann\r\n[Apps]\r\nCD1-12=C:\\Found\\app.id\r\nCD17=C:\\Found\\APP.ID\r\n' \
        >"$dir/records.ini"
      printf '[Apps]\r\nCD1-12=C:\\Found\\other.id\r\nCD1-7=..\\..\\app.id\r\nCD112=\\\\server\\share\\app.id\r\n[Storage]\r\nVisits=$7FFFFFFF\r\nName=\r\n' \
        >"$dir/stale.ini" ;;
    fuzz_kdm_events)
      printf '# a press on the graphic held, a drag of the panel\n100 move 20 15\n150 down 20 15\n400 up 20 15\n500 click 70 50 right\n600 down 70 50\n700 move 85 65\n800 up 85 65 middle\n900 click 30 45\n' \
        >"$dir/menu.txt"
      i=0
      for f in tests/scripts/cases/*/events.txt; do
        if [ -f "$f" ]; then cp "$f" "$dir/case$((i += 1)).txt"; fi
      done ;;
    fuzz_mount_table)
      printf '%s\n' '21 1 259:2 / / rw shared:1 - ext4 /dev/nvme0n1p2 rw' \
        '25 21 0:25 / /run rw - tmpfs tmpfs rw' \
        '28 21 0:40 /@home /home rw - btrfs /dev/nvme1n1 rw,subvolid=257,subvol=/@home' \
        '29 25 11:0 / /run/media/u/MY\040DISC ro - iso9660 /dev/sr0 ro' \
        '30 25 8:17 / /run/media/u/STICK rw master:2 - vfat /dev/sdb1 rw' \
        '32 21 0:50 / /mnt/nfs rw - nfs4 server:/export rw' \
        '34 21 259:2 /var/lib\134x /etc/hosts rw - ext4 /dev/nvme0n1p2' \
        '39 38 0:61 / /mnt/old rw - tmpfs tmpfs rw' >"$dir/mountinfo" ;;
    fuzz_x11_shape)
      # A region payload of the disc (the first value odd), then rectangles given directly
      # (even); the window's offset and area put parts of both beyond 16 bits.
      for f in "$demo"/*.rgn; do
        { printf '\1\0\0\0\364\176\0\0\0\0\0\0\0\0\0\0\0\0\0\0\240\206\1\0\240\206\1\0'
          tail -c +6 "$f"; } >"$dir/$(basename "$f").shape"
      done
      printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\377\377\377\177\377\377\377\177%b%b%b' \
        '\144\0\0\0\0\0\0\0\100\234\0\0\10\0\0\0' '\0\0\0\0\10\0\0\0\240\206\1\0\20\0\0\0' \
        '\373\377\377\377\20\0\0\0\60\165\0\0\40\0\0\0' >"$dir/rects" ;;
    fuzz_kdm_picture)
      cp "$demo/pictures/next1.bmp" "$demo/pictures/pager1.bmp" "$dir/"
      # Masks with white shapes: a 24-bit bitmap, a paletted one and a JPEG.
      convert -size 24x16 xc:black -fill white -draw 'circle 12 8 12 2' BMP3:"$dir/mask.bmp"
      convert -size 16x8 xc:black -fill white -draw 'rectangle 2 1 9 5' -colors 2 -type Palette \
        BMP3:"$dir/palette.bmp"
      convert -size 16x8 xc:white -fill black -draw 'rectangle 4 2 11 5' "$dir/mask.jpg" ;;
    fuzz_kdm_container)
      build/native/src/tools/kdm/kdm pack "$dir/two.dat" "$demo/pictures/next1.bmp" \
        "menus\\pager.bmp=$demo/pictures/pager1.bmp" >/dev/null
      # Entries to pack: names and contents between zero bytes, a name in Windows-1252's range.
      printf 'logo.bmp\0BM\0\0\0pics\\caf\303\251.txt\0text\0next.kdm\0[Start]\r\n' >"$dir/entries" ;;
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
