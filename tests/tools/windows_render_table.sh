#!/usr/bin/env bash
# cube-render.exe under Wine writes the bytes this machine's cube-render writes, for the same
# arguments, over a table of poses, views and textures: the bitmaps, the PNGs (one writer for
# both) and the icons. The prefix may have no window system at all (CUBE_WINE_NO_WINDOWS=1): the
# tool's window is the headless platform's, and needs none.
#   windows_render_table.sh CUBE-RENDER.EXE CUBE-RENDER WRITE-TEST-TEXTURES SAMPLES PREFIX
set -euo pipefail
exe=$(realpath "$1") render=$(realpath "$2") write_textures=$(realpath "$3")
samples=$(realpath "$4") prefix=$(realpath -m "$5")
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir t
"$write_textures" t
cp "$samples"/test-card-256x256.bmp "$samples"/texels-16x16.bmp t/

# One case a line; paths relative to the working folder, which both programs read alike.
cases=$(cat <<'END'
--x 30 --y 40 --z 50
--x 200 --y 100 --z 300 --persp
--x 359 --y 1 --no-mesh --textured
--texture t/bottom-up-7x5.bmp --textured --x 20 --y 30
--texture t/top-down-6x9.bmp --textured --persp --x 100 --y 250 --z 10
--texture t/palette-8bit-5x4.bmp --textured --x 45
--texture t/wide-301x3.bmp --textured --no-mesh --x 60 --y 60 --persp
--texture t/tall-2x257.bmp --textured --x 300 --z 77
--texture t/empty.bmp --textured --x 10
--texture t/test-card-256x256.bmp --textured --persp --x 330 --y 45 --w 100 --h 50
--texture t/texels-16x16.bmp --textured --bench 400
END
)
# The program's icon, as the build makes it, at the sizes of the Windows icon and beyond.
icon_pose="--texture t/test-card-256x256.bmp --x 330 --y 45 --persp --no-mesh --textured"
icons=$(for size in 16 48 256 1024; do echo "$icon_pose --icon $size"; done)
failed=0 count=0
# same EXTENSION ARGUMENTS...: both programs write OUT.EXTENSION from the same arguments.
same() {
  local extension=$1
  shift
  count=$((count + 1))
  rm -f "linux.$extension" "windows.$extension"
  "$render" "$@" "linux.$extension" >/dev/null
  "$scripts/wine-run" "$prefix" "$exe" "$@" "windows.$extension" >/dev/null
  if ! cmp -s "linux.$extension" "windows.$extension"; then
    echo "differs: cube-render $* OUT.$extension"
    failed=$((failed + 1))
  fi
}
while read -r line; do
  [ -n "$line" ] || continue
  read -r -a arguments <<<"$line"
  same bmp "${arguments[@]}"
  same png "${arguments[@]}"
done <<<"$cases"
# The start-up frame, with no arguments but the output.
same bmp
same png
while read -r line; do
  read -r -a arguments <<<"$line"
  same png "${arguments[@]}"
done <<<"$icons"
echo "$((count - failed)) of $count files the same bytes"
[ "$failed" -eq 0 ]
