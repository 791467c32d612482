#!/usr/bin/env bash
# The frame rate a user sees on Wayland: the real window spinning on a headless compositor
# (weston, pixman renderer), its caption read from inside (no outside tool can click a Wayland
# window or read its title), against the same window spinning on an X server (Xvfb, no window
# manager) read the same way, and beside the headless rate of the same frames, all measured in
# this run: first the mesh only, then a 256 x 256 texture with the mesh. The two displays take
# turns for ROUNDS rounds, so that the machine's drift weighs on both alike; each caption figure
# is the median of the rounds' medians.
#   wayland_frame_rate.sh CUBE-RENDER WINDOW-SPIN [SAMPLES] [ROUNDS]
set -euo pipefail
here=$(dirname "$0")
source "$here/../tests/e2e/x11_session.sh"
source "$here/../tests/e2e/wayland_session.sh"
render=$1 spin=$2 samples=${3:-40} rounds=${4:-3}

work=$(mktemp -d)
weston_pid="" xvfb_pid=""
cleanup() {
  for pid in $weston_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1024x768 "$work/xvfb.log"
x11_display=$DISPLAY
start_weston "$work" cube-bench
wayland_display=$WAYLAND_DISPLAY

convert -size 256x256 gradient:red-blue -swirl 90 -type TrueColor "BMP3:$work/texture.bmp"

# The rate a line "... N frames/s" ends with; the median of a "caption median M FPS ..." line.
rate() { awk '{print $(NF - 1)}'; }
caption_median() { awk '{print $3}'; }
median() {
  sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

on_wayland() { env -u DISPLAY WAYLAND_DISPLAY="$wayland_display" "$@"; }
on_x11() { env -u WAYLAND_DISPLAY DISPLAY="$x11_display" "$@"; }

measure() {
  local what=$1
  shift
  : >"$work/wayland"
  : >"$work/x11"
  for _ in $(seq 1 "$rounds"); do
    on_wayland "$spin" "$@" --samples "$samples" 2>/dev/null | caption_median >>"$work/wayland"
    on_x11 "$spin" "$@" --samples "$samples" 2>/dev/null | caption_median >>"$work/x11"
  done
  local wayland x11
  wayland=$(median <"$work/wayland")
  x11=$(median <"$work/x11")
  awk -v w="$what" -v h="$headless" -v wl="$wayland" -v x="$x11" \
    -v wls="$(tr '\n' ' ' <"$work/wayland")" -v xs="$(tr '\n' ' ' <"$work/x11")" 'BEGIN {
    printf "%s, on Wayland against X11\n", w
    printf "  headless          %8.0f frames/s\n", h
    printf "  Wayland caption   %8.0f FPS (medians of the rounds: %s)\n", wl, wls
    printf "  X11 caption       %8.0f FPS (medians of the rounds: %s)\n", x, xs
    printf "  Wayland against X11      %5.2f\n", wl / x
    printf "  Wayland against headless %5.2f\n", wl / h
  }'
}

headless=$("$render" --bench 20000 | rate)
measure "Mesh only"
headless=$("$render" --texture "$work/texture.bmp" --textured --bench 5000 | rate)
measure "Textured and mesh (256 x 256 texture)" --texture "$work/texture.bmp"
