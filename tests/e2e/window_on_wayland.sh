#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, headless) with no X server: it runs there
# natively, says in one line that the window neither stays on top nor snaps, and its frame area
# shows the start-up frame pixel for pixel: opaque, although the frame's words keep 0 in their
# fourth byte.
#   window_on_wayland.sh CUBE CUBE-RENDER FIND-IMAGE
set -euo pipefail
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

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY QT_QPA_PLATFORM
# The pixman renderer, because the headless default draws nothing that a screenshot could read;
# --debug lets weston-screenshooter take screenshots.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --idle-time=0 \
  --socket=cube-e2e --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$XDG_RUNTIME_DIR/cube-e2e" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/cube-e2e" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
export WAYLAND_DISPLAY=cube-e2e

"$render" "$work/start.png" >/dev/null
convert "$work/start.png" -crop 394x400+0+0 +repage "$work/expected.png"

"$cube" >"$work/cube.out" 2>"$work/cube.err" &
cube_pid=$!

# Screenshots until the frame is there (the first paint), or about 20 s.
found=""
cd "$work"
for _ in $(seq 1 30); do
  rm -f wayland-screenshot-*.png
  if timeout 5 weston-screenshooter >/dev/null 2>&1; then
    shot=$(ls wayland-screenshot-*.png 2>/dev/null | head -n 1)
    if [ -n "$shot" ] && found=$("$find_image" "$shot" expected.png); then
      break
    fi
  fi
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
