#!/usr/bin/env bash
# The real program in a real X server: it opens a 394 x 580 window with the program's icon whose
# frame area shows the start-up frame, and a close request ends it with exit code 0.
#   window_on_x_server.sh CUBE CUBE-RENDER CLOSE-WINDOW
set -euo pipefail
cube=$1 render=$2 close_window=$3
source "$(dirname "$0")/x11_session.sh"
work=$(mktemp -d)
cube_pid="" xvfb_pid=""
cleanup() {
  for pid in "$cube_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1024x768 "$work/xvfb.log"
start_cube "$cube" "$work/cube.log"

size=$(xwininfo -id "$main_id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "394x580" ] || { echo "client area is $size, not 394x580"; exit 1; }
# The program's icon, which the window manager shows with the window.
# (grep reads to the end: -q would stop xprop half-way, which pipefail counts as a failure)
xprop -id "$main_id" _NET_WM_ICON | grep "Icon (128 x 128)" >/dev/null ||
  { echo "the window has no icon"; exit 1; }

"$render" "$work/start.png" >/dev/null
crop_of_png "$work/start.png" 394x400+0+0 "$work/expected.rgb"
# Until the first paint has arrived.
shows_start_up_frame() {
  crop_of_window "$main_id" 394x400+0+0 "$work/shown.rgb" &&
    cmp -s "$work/shown.rgb" "$work/expected.rgb"
}
wait_until 10 shows_start_up_frame || {
  echo "the window does not show the start-up frame"
  exit 1
}

close_and_expect_exit_0 "$close_window" "$work/cube.log"
cube_pid=""
echo "window shown, frame exact, closed with exit code 0"
