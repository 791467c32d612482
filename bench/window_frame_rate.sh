#!/usr/bin/env bash
# The frame rate a user sees: the caption of the real window on the X server of DISPLAY (Xvfb
# with no window manager, say: scripts/with-x-server) while the cube spins, beside what bounds it:
#
#   headless   frames a second of the window's own path without a display (cube-render --bench)
#   floor      presents a second of a plain X client putting a 400 x 400 image of 32-bit words
#              from shared memory into a window and waiting for the server each time
#   bound      1 / (1 / headless + 1 / floor): a frame drawn, then presented at the floor's speed
#   caption    the caption's frame rate, read every 0.1 s while the spin timer runs
#   ratio      caption / bound, of the medians
#
# and, for comparison, the floor of a client that sleeps 40 ms before each present, as the
# spinning window does between frames, and the bound with that floor.
#
# The machine's speed drifts from second to second, so the three are taken turn about in ROUNDS
# rounds (six caption samples, a burst of presents, six presents after sleeping, a burst of
# headless frames), and each figure is the median over the run. First the mesh only, then a
# 256 x 256 texture with the mesh, opened through the dialog.
#   window_frame_rate.sh CUBE CUBE-RENDER PRESENT-FLOOR [ROUNDS]
set -euo pipefail
cube=$1 render=$2 floor=$3 rounds=${4:-10}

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

# The median of the numbers on standard input.
median() {
  sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Spins the cube and takes the rounds; leaves the samples in files caption, floor and headless.
# The arguments after the window's id tell cube-render which frames to time.
spin_and_measure() {
  local id=$1
  shift
  : >"$work/caption"
  : >"$work/floor"
  : >"$work/idle-floor"
  : >"$work/headless"
  click "$id" 40 410  # "Enable timer"
  sleep 1
  for _ in $(seq 1 "$rounds"); do
    sleep 0.1  # the caption of a frame drawn after the last burst
    for _ in 1 2 3 4 5 6; do
      xdotool getwindowname "$id" | awk '{print $1}' >>"$work/caption"
      sleep 0.1
    done
    "$floor" 300 | rate >>"$work/floor"
    "$floor" 6 --idle-ms 40 | rate >>"$work/idle-floor"
    "$render" "$@" | rate >>"$work/headless"
  done
}

stop_window() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

report() {
  local what=$1
  local caption floor_rate idle_floor headless
  caption=$(median <"$work/caption")
  floor_rate=$(median <"$work/floor")
  idle_floor=$(median <"$work/idle-floor")
  headless=$(median <"$work/headless")
  awk -v w="$what" -v h="$headless" -v f="$floor_rate" -v i="$idle_floor" -v m="$caption" \
      -v lo="$(sort -g "$work/caption" | head -n 1)" -v hi="$(sort -g "$work/caption" | tail -n 1)" \
      -v n="$(wc -l <"$work/caption")" -v r="$rounds" 'BEGIN {
    b = 1 / (1 / h + 1 / f)
    printf "%s (medians of %d rounds)\n", w, r
    printf "  headless          %8.0f frames/s\n", h
    printf "  present floor     %8.0f presents/s\n", f
    printf "  bound             %8.0f frames/s\n", b
    printf "  caption           %8.0f FPS (%d samples, %.0f to %.0f)\n", m, n, lo, hi
    printf "  ratio             %8.2f of the bound\n", m / b
    bi = 1 / (1 / h + 1 / i)
    printf "  idle floor        %8.0f presents/s (40 ms asleep before each)\n", i
    printf "  bound with it     %8.0f frames/s, caption %.2f of it\n", bi, m / bi
  }'
}

start_window
spin_and_measure "$id" --bench 3000
stop_window
report "Mesh only"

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
spin_and_measure "$id" --texture "$work/texture.bmp" --textured --bench 600
stop_window
report "Textured and mesh (256 x 256 texture)"
