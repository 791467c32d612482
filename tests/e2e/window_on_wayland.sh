#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, headless) with no X server: it runs there
# natively, says in one line that the window neither stays on top nor snaps, and its frame area
# shows the start-up frame pixel for pixel: opaque, although the frame's words keep 0 in their
# fourth byte.
#   window_on_wayland.sh CUBE CUBE-RENDER FIND-IMAGE
set -euo pipefail
source "$(dirname "$0")/wayland_session.sh"
cube=$1 render=$2 find_image=$3
work=$(mktemp -d)
weston_pid="" cube_pid=""
cleanup() {
  [ -n "$cube_pid" ] && kill "$cube_pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --debug lets weston-screenshooter take screenshots.
start_weston "$work" cube-e2e --debug

"$render" "$work/start.png" >/dev/null
convert "$work/start.png" -crop 394x400+0+0 +repage "$work/expected.png"

"$cube" >"$work/cube.out" 2>"$work/cube.err" &
cube_pid=$!

# Screenshots until the frame is there (the first paint), or about 20 s.
found=""
for _ in $(seq 1 30); do
  found=$(find_on_screen "$work" "$find_image" "$work/expected.png") && break
  kill -0 "$cube_pid" 2>/dev/null || break
  sleep 0.5
done
[ -n "$found" ] || {
  echo "the start-up frame was not found on the screen"
  cat "$work/cube.err"
  exit 1
}

lines=$(wc -l <"$work/cube.err")
[ "$lines" -eq 1 ] && grep -q "Wayland" "$work/cube.err" || {
  echo "expected one line about Wayland on stderr, got $lines:"
  cat "$work/cube.err"
  exit 1
}
echo "native on Wayland, frame exact at $found, one line on stderr"
