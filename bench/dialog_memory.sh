#!/usr/bin/env bash
# Resident memory of the real program over many "Open image" dialogs, driven as a user drives it:
# click the button, then Escape (cancel) or type a sample texture's name and Return (load).
# Prints "cycles rss_kB" every STEP cycles.
#   bench/dialog_memory.sh PROGRAM cancel|load [CYCLES] [STEP]
# Needs an X server of its own: scripts/with-x-server bench/dialog_memory.sh ...
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/x11_session.sh"
program=$1
mode=$2
cycles=${3:-500}
step=${4:-100}
log=$(mktemp)
cube_pid=""
wm_pid=""
trap 'kill $cube_pid $wm_pid 2>/dev/null || true; rm -f "$log"' EXIT

# A window manager gives the dialog the keyboard focus, as on a desktop.
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 1
start_cube "$program" "$log"
# Run from the build folder, so that the dialog starts in its sample textures.
rss() { awk '/^VmRSS/ {print $2}' "/proc/$cube_pid/status"; }
# The dialog is the visible window captioned "Open".
dialog() { xdotool search --onlyvisible --name '^Open$' 2>/dev/null | head -n 1; }
dialog_open() { [ -n "$(dialog)" ]; }
dialog_closed() { [ -z "$(dialog)" ]; }

sleep 1
echo "0 $(rss)"
for ((i = 1; i <= cycles; i++)); do
  # A click that lands while the window still handles the last load is lost: click again.
  for ((try = 0; try < 5; try++)); do
    xdotool mousemove --window "$main_id" 130 410 click 1
    wait_until 3 dialog_open && break
  done
  dialog_open || { echo "no dialog at cycle $i"; exit 1; }
  sleep 0.05
  dialog=$(dialog)
  focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ]; }
  wait_until 10 focused || { echo "the dialog has no focus at cycle $i"; exit 1; }
  if [ "$mode" = load ]; then
    xdotool type --delay 1 "test-card-256x256.bmp"
    xdotool key Return
  else
    xdotool key Escape
  fi
  wait_until 10 dialog_closed || { echo "the dialog stayed open at cycle $i"; exit 1; }
  ((i % step == 0)) && echo "$i $(rss)"
done

# Where the growth lives: the live heap against what the allocator holds, the toolkit's pixmap
# cache (in use, which the toolkit reports in MB, and its limit in kB), and the resident size
# once that cache is emptied and the allocator has handed its free pages back.
if command -v gdb >/dev/null; then
  gdb -p "$cube_pid" -batch -ex 'call (void)malloc_stats()' \
    -ex 'printf "pixmap cache: %d MB, rounded up, of a %d kB limit\n", (int)_ZN12QPixmapCache9totalUsedEv(), (int)_ZN12QPixmapCache10cacheLimitEv()' \
    -ex 'call (void)_ZN12QPixmapCache5clearEv()' -ex 'call (int)malloc_trim(0)' 2>/dev/null |
    grep '^pixmap cache' || true
  grep -A2 '^Total' "$log" | tail -n 2 | sed 's/^/heap: /' || true
  echo "after emptying the pixmap cache and malloc_trim: $(rss)"
fi
