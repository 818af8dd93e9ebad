#!/usr/bin/env bash
# Regenerates every sprite and sound of the app from their sources in tools/art/:
#   resources/UI/Sprites/<name>.png   drawn as SVG by make_sprites.py, rasterised by rsvg-convert
#   resources/Sounds/...              synthesised by make_sounds.py; the music encoded by ffmpeg
# Needs python3, rsvg-convert (Debian librsvg2-bin) and ffmpeg. The results are committed; run
# this after changing a drawing or a sound, then look at the contact sheet.
#   tools/art/build-art.sh [--sheet FILE.png]   regenerate (and lay out the contact sheet)
#   tools/art/build-art.sh --check              regenerate elsewhere and compare: fails, naming
#                                               the files, when resources/ is not what the
#                                               sources make
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
sheet=""
check=0
case "${1:-}" in
  --sheet) sheet="${2:?--sheet needs a file name}" ;;
  --check) check=1 ;;
  "") ;;
  *) echo "usage: build-art.sh [--sheet FILE.png | --check]" >&2; exit 2 ;;
esac

for tool in python3 rsvg-convert ffmpeg; do
  command -v "$tool" >/dev/null || { echo "build-art: $tool is missing (rsvg-convert: apt-get install librsvg2-bin)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$root/resources"
[ "$check" = 1 ] && out="$work/resources"
sprites="$out/UI/Sprites"
sounds="$out/Sounds"

# Pictures.
python3 "$here/make_sprites.py" "$work/svg"
mkdir -p "$sprites"
rm -f "$sprites"/*.png
for svg in "$work"/svg/*.svg; do
  rsvg-convert -o "$sprites/$(basename "${svg%.svg}").png" "$svg"
done

# Sounds.
python3 "$here/make_sounds.py" "$work/snd"
mkdir -p "$sounds/Keypad"
rm -f "$sounds"/*.wav "$sounds"/*.ogg "$sounds"/Keypad/*.wav
cp "$work"/snd/click.wav "$work"/snd/ring.wav "$sounds/"
cp "$work"/snd/Keypad/*.wav "$sounds/Keypad/"
# The music is long: Ogg Vorbis keeps it small. No metadata, so the same input gives the same file.
ffmpeg -hide_banner -loglevel error -y -i "$work/snd/bg_music.wav" -map_metadata -1 -fflags +bitexact \
  -c:a libvorbis -q:a 4 "$sounds/bg_music.ogg"

if [ "$check" = 1 ]; then
  stale=()
  for kind in UI/Sprites Sounds Sounds/Keypad; do
    for f in "$out/$kind"/*.png "$out/$kind"/*.wav "$out/$kind"/*.ogg \
             "$root/resources/$kind"/*.png "$root/resources/$kind"/*.wav "$root/resources/$kind"/*.ogg; do
      [ -e "$f" ] || continue
      name="$kind/$(basename "$f")"
      cmp -s "$out/$name" "$root/resources/$name" || stale+=("resources/$name")
    done
  done
  if [ ${#stale[@]} -gt 0 ]; then
    printf '%s\n' "${stale[@]}" | sort -u | sed 's/^/build-art: differs from its source: /' >&2
    echo "build-art: run tools/art/build-art.sh and commit the result" >&2
    exit 1
  fi
  echo "build-art: resources/ matches tools/art/"
  exit 0
fi

echo "build-art: $(ls "$sprites"/*.png | wc -l) sprites in ${sprites#$root/}," \
  "$(find "$sounds" -name '*.wav' -o -name '*.ogg' | wc -l) sounds in ${sounds#$root/} ($(du -sh "$sounds" | cut -f1))"
if [ -n "$sheet" ]; then
  python3 "$here/contact_sheet.py" "$sheet" "$sprites"
  echo "build-art: contact sheet in $sheet"
fi
