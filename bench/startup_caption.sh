#!/usr/bin/env bash
# The first caption a user reads against the one of the spinning cube: the real program started
# STARTS times on an X server of its own (Xvfb), each time
#
#   start-up   the caption as the window opens: the rate of the start-up frame, drawn and
#              presented inside OnCreate before the window is shown
#   spinning   the caption read six times, 0.1 s apart, after "Enable timer" has been clicked
#
# and the medians of both over the run, with start-up / spinning (a first frame may be cold, but
# not a thousand times slower). Three settings, one after the other: no window manager, openbox,
# and a desktop set to 200 % (Xft.dpi: 192), where the window is scaled as a whole. Besides the
# benchmarks' packages it needs openbox, xprop and xrdb, which the tests' packages bring.
#   startup_caption.sh CUBE [STARTS]
set -euo pipefail
cube=$(realpath "$1") starts=${2:-10}
source "$(dirname "$0")/../tests/e2e/x11_session.sh"

work=$(mktemp -d)
cube_pid="" wm_pid="" xvfb_pid=""
stop() {
  for pid in "$cube_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null || true
  cube_pid="" wm_pid="" xvfb_pid=""
}
cleanup() {
  stop
  rm -rf "$work"
}
trap cleanup EXIT

# The rate a caption starts with ("1234.56 FPS", the decimal separator made a point).
caption_rate() { xdotool getwindowname "$1" | tr ',' '.' | awk '{print $1}'; }

# The median of the numbers on standard input.
median() {
  sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# The window whose caption is a frame rate (under a window manager, the client, not its frame).
fps_window() { xdotool search --name ' FPS$' 2>/dev/null | head -n 1; }

# Starts the program and takes one start-up caption and six spinning ones; SCALE is the
# desktop's scale, by which the client position of "Enable timer" grows.
#   one_start SCALE
one_start() {
  local scale=$1 id=""
  "$cube" >"$work/cube.log" 2>&1 &
  cube_pid=$!
  wait_until 20 fps_window >/dev/null || {
    echo "no window appeared"
    cat "$work/cube.log"
    exit 1
  }
  id=$(fps_window)
  caption_rate "$id" >>"$work/start-up"
  # Once the window has come to rest, "Enable timer".
  sleep 0.5
  xdotool mousemove --sync --window "$id" $((40 * scale)) $((410 * scale)) click 1
  sleep 1
  for _ in 1 2 3 4 5 6; do
    caption_rate "$id" >>"$work/spinning"
    sleep 0.1
  done
  kill "$cube_pid"
  wait "$cube_pid" 2>/dev/null || true
  cube_pid=""
}

# Takes STARTS starts on a fresh server, with openbox or at 200 % where SETTING says so.
#   measure SETTING
measure() {
  local setting=$1 scale=1
  : >"$work/start-up"
  : >"$work/spinning"
  start_xvfb 1600x1400 "$work/xvfb.log"
  case $setting in
    openbox)
      openbox --sm-disable >"$work/openbox.log" 2>&1 &
      wm_pid=$!
      wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
      wait_until 10 wm_running || { echo "openbox did not start"; exit 1; }
      ;;
    200%)
      echo "Xft.dpi: 192" | xrdb -merge
      scale=2
      ;;
  esac
  for _ in $(seq 1 "$starts"); do
    one_start "$scale"
  done
  stop
  awk -v w="$setting" -v s="$(median <"$work/start-up")" -v m="$(median <"$work/spinning")" \
      -v lo="$(sort -g "$work/start-up" | head -n 1)" -v hi="$(sort -g "$work/start-up" | tail -n 1)" \
      -v n="$starts" 'BEGIN {
    printf "%s (medians of %d starts)\n", w, n
    printf "  start-up caption  %8.0f FPS (%.0f to %.0f)\n", s, lo, hi
    printf "  spinning caption  %8.0f FPS\n", m
    printf "  ratio             %8.2f\n", s / m
  }'
}

measure "no window manager"
measure openbox
measure 200%
