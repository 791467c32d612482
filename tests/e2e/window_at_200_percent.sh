#!/usr/bin/env bash
# The real program on an X server whose desktop is set to 200 % (Xft.dpi: 192, as desktop
# settings write it): the window is scaled as a whole, its client area is 788 x 1160 device
# pixels, its frame area shows the start-up frame with every pixel a 2 x 2 block, and a close
# request ends it with exit code 0.
#   window_at_200_percent.sh CUBE CUBE-RENDER CLOSE-WINDOW
set -euo pipefail
cube=$1 render=$2 close_window=$3

work=$(mktemp -d)
pid="" xvfb=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number itself (-displayfd), so that tests running at the
# same time cannot take the same one; -noreset keeps its resources when xrdb, its first client,
# leaves.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1400x24 -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

echo "Xft.dpi: 192" | xrdb -merge
[ "$(xrdb -query | awk '/^Xft.dpi:/ {print $2}')" = "192" ] || { echo "Xft.dpi not set"; exit 1; }

unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING WAYLAND_DISPLAY
# The display named the toolkit's way, on the command line: it reaches the toolkit.
display=$DISPLAY
env -u DISPLAY "$cube" -display "$display" >"$work/cube.log" 2>&1 &
pid=$!

id=""
for _ in $(seq 1 100); do
  id=$(xwininfo -root -tree | awk '/ FPS"/ {print $1; exit}')
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "no window appeared"; cat "$work/cube.log"; exit 1; }

size=$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "788x1160" ] || { echo "client area is $size, not 788x1160"; exit 1; }

"$render" "$work/start.png" >/dev/null
convert "$work/start.png" -crop 394x400+0+0 +repage -sample 200% -depth 8 "$work/expected.rgb"
# Until the first paint has arrived, or 10 s.
shown=""
for _ in $(seq 1 50); do
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -crop 788x800+0+0 +repage -depth 8 "$work/shown.rgb"
  if cmp -s "$work/shown.rgb" "$work/expected.rgb"; then
    shown=yes
    break
  fi
  sleep 0.2
done
[ -n "$shown" ] || { echo "the window does not show the start-up frame enlarged 2 x 2"; exit 1; }

"$close_window" "$id"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end on a close request"
  exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit code $status"; cat "$work/cube.log"; exit 1; }
echo "scaled 2 x 2, frame exact, closed with exit code 0"
