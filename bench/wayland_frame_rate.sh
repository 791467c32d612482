#!/usr/bin/env bash
# The frame rate a user sees on Wayland: the real window spinning on a headless compositor
# (weston, pixman renderer), its caption read from inside (no outside tool can click a Wayland
# window or read its title), beside the headless rate of the same frames, measured in this run:
# first the mesh only, then a 256 x 256 texture with the mesh.
#   wayland_frame_rate.sh CUBE-RENDER WINDOW-SPIN [SAMPLES]
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/wayland_session.sh"
render=$1 spin=$2 samples=${3:-60}

work=$(mktemp -d)
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_weston "$work" cube-bench

convert -size 256x256 gradient:red-blue -swirl 90 -type TrueColor "BMP3:$work/texture.bmp"

# The rate a line "... N frames/s" ends with.
rate() { awk '{print $(NF - 1)}'; }

report() {
  awk -v w="$1" -v h="$2" -v line="$3" 'BEGIN {
    split(line, f, " "); m = f[3]
    printf "%s, on Wayland\n", w
    printf "  headless          %8.0f frames/s\n", h
    printf "  %s\n", line
    printf "  against headless  %8.2f\n", m / h
  }'
}

headless=$("$render" --bench 20000 | rate)
shown=$("$spin" --samples "$samples" 2>/dev/null)
report "Mesh only" "$headless" "$shown"

headless=$("$render" --texture "$work/texture.bmp" --textured --bench 5000 | rate)
shown=$("$spin" --texture "$work/texture.bmp" --samples "$samples" 2>/dev/null)
report "Textured and mesh (256 x 256 texture)" "$headless" "$shown"
