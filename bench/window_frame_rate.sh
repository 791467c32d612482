#!/usr/bin/env bash
# The frame rate a user sees: the caption of the real window on the X server of DISPLAY (Xvfb
# with no window manager, say: scripts/with-x-server) while the cube spins, beside what bounds it,
# all measured in this one run:
#
#   headless   frames a second of the window's own path without a display (cube-render --bench)
#   floor      presents a second of a plain X client putting a 400 x 400 image of 32-bit words
#              from shared memory into a window and waiting for the server each time
#   bound      1 / (1 / headless + 1 / floor): a frame drawn, then presented at the floor's speed
#   caption    median of SAMPLES caption samples, one every 0.1 s, while the spin timer runs
#   ratio      caption / bound
#
# First the mesh only, then a 256 x 256 texture with the mesh, opened through the dialog.
#   window_frame_rate.sh CUBE CUBE-RENDER PRESENT-FLOOR [SAMPLES]
set -euo pipefail
cube=$1 render=$2 floor=$3 samples=${4:-60}

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

convert -size 256x256 gradient:red-blue -swirl 90 -type TrueColor "BMP3:$work/texture.bmp"

# The rate a line "... N frames/s" or "... N presents/s" ends with.
rate() { awk '{print $(NF - 1)}'; }

# Starts the window; its id in id.
start_window() {
  "$cube" >"$work/cube.log" 2>&1 &
  pid=$!
  id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --name ' FPS$' 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window appeared"; cat "$work/cube.log"; exit 1; }
  sleep 0.5
}

# Clicks a control of the window at client position X Y.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Spins the cube and prints the median, the lowest and the highest of the caption samples.
spin_and_sample() {
  local id=$1
  click "$id" 40 410  # "Enable timer"
  sleep 1
  for _ in $(seq 1 "$samples"); do
    xdotool getwindowname "$id"
    sleep 0.1
  done | awk '{print $1}' | sort -g | awk '
    {v[NR] = $1}
    END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
         printf "%.0f %.0f %.0f\n", m, v[1], v[NR]}'
}

stop_window() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

report() {
  local what=$1 headless=$2 floor=$3 median=$4 low=$5 high=$6
  awk -v w="$what" -v h="$headless" -v f="$floor" -v m="$median" -v lo="$low" -v hi="$high" \
      -v n="$samples" 'BEGIN {
    b = 1 / (1 / h + 1 / f)
    printf "%s\n", w
    printf "  headless          %8.0f frames/s\n", h
    printf "  present floor     %8.0f presents/s\n", f
    printf "  bound             %8.0f frames/s\n", b
    printf "  caption median    %8.0f FPS (%d samples, %.0f to %.0f)\n", m, n, lo, hi
    printf "  ratio             %8.2f of the bound\n", m / b
  }'
}

headless=$("$render" --bench 20000 | rate)
floor_rate=$("$floor" 5000 | rate)
start_window
read -r median low high < <(spin_and_sample "$id")
stop_window
report "Mesh only" "$headless" "$floor_rate" "$median" "$low" "$high"

headless=$("$render" --texture "$work/texture.bmp" --textured --bench 5000 | rate)
floor_rate=$("$floor" 5000 | rate)
start_window
click "$id" 134 410  # "Open image"
dialog=""
for _ in $(seq 1 100); do
  dialog=$(xdotool search --name '^Open$' 2>/dev/null | head -n 1) && [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "the open dialog did not appear"; exit 1; }
sleep 0.5
xdotool type --delay 5 "$work/texture.bmp"
xdotool key Return
sleep 1
click "$id" 326 410  # "Textured"
read -r median low high < <(spin_and_sample "$id")
stop_window
report "Textured and mesh (256 x 256 texture)" "$headless" "$floor_rate" "$median" "$low" "$high"
