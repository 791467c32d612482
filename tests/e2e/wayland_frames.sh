#!/usr/bin/env bash
# The real window on weston (headless, GL renderer) at an output scale of 1 or 2, spun from
# inside: its frame area shows cube-render's frame of the pose it stopped at, pixel for pixel (at
# scale 2 every frame pixel a 2 x 2 block), mesh only and then textured, and again after a
# full-screen window has covered it and gone.
#   wayland_frames.sh SPIN-AND-HOLD CUBE-RENDER FIND-IMAGE SCALE
set -euo pipefail
source "$(dirname "$0")/wayland_session.sh"
spin=$1 render=$2 find_image=$3 scale=$4
work=$(mktemp -d)
weston_pid="" spin_pid="" cover_pid=""
cleanup() {
  for pid in $cover_pid $spin_pid $weston_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --debug lets weston-screenshooter take screenshots.
WESTON_RENDERER=gl start_weston "$work" cube-frames --debug --scale="$scale"
convert -size 64x48 gradient:red-blue -swirl 120 -type TrueColor "BMP3:$work/texture.bmp"

# Where the frame of the pose cube-render is given shows on the screen, or nothing.
find_frame() {
  local pose=$1
  # shellcheck disable=SC2086 # the pose is a list of options
  "$render" $pose "$work/frame.png" >/dev/null
  # The form is narrower than the frame: its right columns are never shown.
  convert "$work/frame.png" -crop 394x400+0+0 +repage -scale "$((scale * 100))%" "$work/expected.png"
  find_on_screen "$work" "$find_image" "$work/expected.png"
}

check() {
  local name=$1
  shift
  "$spin" "$@" >"$work/pose" 2>"$work/spin.err" &
  spin_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$work/pose" ] && break
    kill -0 "$spin_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/pose" ] || {
    echo "$name: the window did not spin"
    cat "$work/spin.err"
    exit 1
  }
  local pose
  pose=$(cat "$work/pose")
  [ "$#" -gt 2 ] && pose="$pose --texture $work/texture.bmp"
  local at=""
  for _ in $(seq 1 20); do
    at=$(find_frame "$pose") && break
    sleep 0.3
  done
  [ -n "$at" ] || {
    echo "$name: the frame of $pose was not found on the screen at scale $scale"
    exit 1
  }

  weston-terminal --fullscreen >/dev/null 2>&1 &
  cover_pid=$!
  sleep 2
  if found=$(find_frame "$pose"); then
    echo "$name: the frame still shows at $found under a full-screen window"
    exit 1
  fi
  kill "$cover_pid"
  wait "$cover_pid" 2>/dev/null || true
  cover_pid=""
  local again=""
  for _ in $(seq 1 20); do
    again=$(find_frame "$pose") && break
    sleep 0.3
  done
  [ "$again" = "$at" ] || {
    echo "$name: after the cover went the frame is at '$again', not at $at"
    exit 1
  }
  kill "$spin_pid"
  wait "$spin_pid" 2>/dev/null || true
  spin_pid=""
  rm -f "$work/pose"
  echo "$name at scale $scale: exact at $at after spinning, and again after a cover"
}

check "mesh only" --ticks 25
check "textured" --ticks 40 --texture "$work/texture.bmp"
