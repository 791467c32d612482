#!/usr/bin/env bash
# The real program in a real X server: it opens a 394 x 580 window with the program's icon whose
# frame area shows the start-up frame, and a close request ends it with exit code 0.
#   window_on_x_server.sh CUBE CUBE-RENDER CLOSE-WINDOW
set -euo pipefail
cube=$1 render=$2 close_window=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${CUBE_E2E_INSIDE:-}" ]; then
  export CUBE_E2E_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

unset QT_QPA_PLATFORM
"$cube" >"$work/cube.log" 2>&1 &
pid=$!

# The window is the one whose caption is the frame rate.
id=""
for _ in $(seq 1 100); do
  id=$(xwininfo -root -tree | awk '/ FPS"/ {print $1; exit}')
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "no window appeared"; cat "$work/cube.log"; exit 1; }
sleep 0.5  # the first paint

size=$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "394x580" ] || { echo "client area is $size, not 394x580"; exit 1; }
# The program's icon, which the window manager shows with the window.
xprop -id "$id" _NET_WM_ICON | grep -q "Icon (128 x 128)" || { echo "the window has no icon"; exit 1; }

import -window "$id" "$work/shot.png"
"$render" "$work/start.png" >/dev/null
convert "$work/shot.png" -crop 394x400+0+0 +repage -depth 8 "$work/shown.rgb"
convert "$work/start.png" -crop 394x400+0+0 +repage -depth 8 "$work/expected.rgb"
cmp -s "$work/shown.rgb" "$work/expected.rgb" || {
  echo "the window does not show the start-up frame"
  exit 1
}

"$close_window" "$id"
# A sanitizer build takes its time to check for leaks on the way out.
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  echo "the program did not end on a close request"
  exit 1
fi
wait "$pid" && status=0 || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status"; cat "$work/cube.log"; exit 1; }
echo "window shown, frame exact, closed with exit code 0"
