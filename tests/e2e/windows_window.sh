#!/usr/bin/env bash
# The Windows program's real window under Wine on an X server (Xvfb), as a user meets it.
#   windows_window.sh CHECK CUBE.EXE CUBE-RENDER FIND-IMAGE CLOSE-WINDOW PREFIX
# CUBE-RENDER is this machine's (its frames are the Windows build's, byte for byte: see the
# cube-render table test); PREFIX a Wine prefix for windows on a display, shared by these tests.
# CHECK is one of
#   plain      no window manager: the window, found by its frame-rate caption, with its icon,
#              shows the start-up frame pixel for pixel; a Right key on the focused X slider shows the next frame;
#              the window dragged by its caption to within 20 px of the work area's left and top
#              edges lands on them (Wine's own move loop, as Windows moves windows);
#   openbox    under openbox: the window stays above others, shows the start-up frame, and a key
#              renders the next one. (Under a window manager Wine has the manager move windows,
#              and the place the form's handler snaps to is not applied to the X window.)
#   dialog     the program in a folder named with non-ASCII letters: "Open image" opens the
#              system's dialog among the sample textures beside it, a texture's name typed there
#              loads it, and with "Textured" the frame shows it;
#   error-box  a file that is not a bitmap opened through the dialog: the error box, with the
#              program's title, stands above the window; after OK a key renders its frame;
#   200        the prefix at LogPixels 192: the frame area shows the start-up frame with every
#              pixel a 2 x 2 block.
#   preview, preview-200
#              the 16 x 16 sample texture selected in the system's dialog (at 100 and 200 %):
#              its preview shows every texel as a square block of whole pixels, at least 8 (16 at
#              200 %) a side, each pixel the texture's own;
#   long-path  a path of more than 300 characters typed into the dialog's name box and confirmed
#              loads the texture there (with "Textured" the frame shows it), and one to a file
#              that is not there gives the error box; the program goes on after both.
# Each ends by closing the window, which must end the program with exit code 0.
set -euo pipefail
check=$1
exe=$(realpath "$2") render=$(realpath "$3") find_image=$(realpath "$4")
close_window=$(realpath "$5") prefix=$(realpath -m "$6")
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
source "$here/x11_session.sh"

work=$(mktemp -d)
cube_pid="" wm_pid="" xvfb_pid=""
cleanup() {
  for pid in "$cube_pid" "$wm_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  [ -n "${wineserver:-}" ] && "$wineserver" -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$*"
  [ -n "${CUBE_E2E_KEEP:-}" ] && import -window root "$CUBE_E2E_KEEP/failed-$check.png"
  exit 1
}

scale=1 screen=1024x768 logpixels=96
if [ "$check" = 200 ] || [ "$check" = preview-200 ]; then
  scale=2 screen=1700x1400 logpixels=192
fi
start_xvfb "$screen" "$work/xvfb.log"
export CUBE_WINE_DISPLAY=1
"$scripts/wine-prefix" "$prefix"
source "$scripts/wine-env"
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$logpixels" /f \
  >/dev/null 2>&1
"$wineserver" -w

if [ "$check" != plain ] && [ "$check" != 200 ] && [ "$check" != preview-200 ]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; }
  wait_until 10 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"
fi

# The program from a folder of its own with the sample textures beside it, as installed; a
# folder whose name the system's narrow code page cannot hold.
program="$work/Prögrämm für Würfel"
mkdir -p "$program/textures"
cp "$exe" "$program/cube.exe"
cp "$(dirname "$render")"/textures/*.bmp "$program/textures/"
cd "$work"
"$wine" "$program/cube.exe" >"$work/cube.log" 2>&1 &
cube_pid=$!
wait_until 30 main_window_id >/dev/null || fail "no window appeared: $(cat "$work/cube.log")"
main_id=$(main_window_id)

# Where the frame area shows EXPECTED (a PNG of cube-render's frame), found in a screenshot of
# the whole screen within 10 s: sets fx and fy. With "inside", only the frame inside its outer
# pixels is compared: a slider's key renders once for the step and once for the key's release,
# and the surface cleared a second time has a border of the pen's colour that cube-render's
# single frame has not.
expect_frame() {
  local crop=394x400+0+0
  [ "${2:-}" = inside ] && crop=392x398+1+1
  convert "$1" -crop "$crop" +repage -sample "$((scale * 100))%" "$work/expected.png"
  local found=""
  for _ in $(seq 1 50); do
    import -window root "$work/screen.png"
    if found=$("$find_image" "$work/screen.png" "$work/expected.png"); then
      read -r fx fy <<<"$found"
      if [ "${2:-}" = inside ]; then
        fx=$((fx - scale)) fy=$((fy - scale))
      fi
      return 0
    fi
    sleep 0.2
  done
  fail "the frame area does not show $(basename "$1")"
}
# A click at a point of the client area's layout (96-dpi pixels from its top-left corner).
click_at() {
  xdotool mousemove $((fx + $1 * scale)) $((fy + $2 * scale)) click 1
}
press() {
  xdotool windowfocus --sync "$main_id" 2>/dev/null || true
  xdotool key "$@"
}

"$render" "$work/start.png" >/dev/null
expect_frame "$work/start.png"

dialog_open() { xwininfo -root -tree 2>/dev/null | grep '"Open"' >/dev/null; }
dialog_closed() { ! dialog_open; }
open_dialog() {
  click_at 134 410
  wait_until 20 dialog_open || fail "no open dialog appeared"
  sleep 0.5
}
box_id() { xwininfo -root -tree 2>/dev/null | awk '/"cube"/ && !found {print $1; found = 1}'; }

case $check in
  preview | preview-200)
    open_dialog
    # From the name box back to the list, and to its last entry, texels-16x16.bmp.
    xdotool key shift+Tab
    sleep 0.3
    xdotool key End
    texels="$program/textures/texels-16x16.bmp"
    found=$(shown_in_blocks "$texels" "$work" "$find_image")
    [ -n "$found" ] || fail "the preview does not show the texture's texels"
    [ "$found" -ge $((8 * scale)) ] || fail "the preview's texels are $found pixels, too small"
    echo "the preview shows each texel as $found x $found pixels"
    xdotool key Escape
    wait_until 20 dialog_closed || fail "the dialog did not close"
    ;;
  long-path)
    # Folders whose path, with the texture's name, is over 300 characters.
    deep="$work/long"
    for i in 1 2 3 4 5 6; do
      deep="$deep/folder-$i-of-a-path-longer-than-the-systems-dialog-takes"
    done
    mkdir -p "$deep"
    cp "$program/textures/test-card-256x128.bmp" "$deep/"
    typed="Z:$(tr / '\\' <<<"$deep/test-card-256x128.bmp")"
    [ "${#typed}" -gt 300 ] || fail "the typed path is only ${#typed} characters"
    open_dialog
    xdotool type --delay 10 "$typed"
    xdotool key Return
    wait_until 20 dialog_closed || fail "the dialog did not take the long name"
    cube_ended && fail "the program ended: $(cat "$work/cube.log")"
    click_at 325 410
    "$render" --texture "$deep/test-card-256x128.bmp" --textured "$work/textured.png" >/dev/null
    expect_frame "$work/textured.png" inside
    # A long name of a file that is not there: the loader says so.
    open_dialog
    xdotool type --delay 10 "${typed%.bmp}-missing.bmp"
    xdotool key Return
    wait_until 20 box_id >/dev/null || fail "no error box for a long name that is not there"
    cube_ended && fail "the program ended: $(cat "$work/cube.log")"
    sleep 0.5
    box=$(box_id)
    box_shown() { xwininfo -id "$box" 2>/dev/null | grep IsViewable >/dev/null; }
    wait_until 10 box_shown || fail "the error box is not shown"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    # Gone for good: a listing of the windows can come back empty once in a while.
    box_gone() { ! box_shown && sleep 0.3 && ! box_shown; }
    wait_until 10 box_gone || fail "OK did not close the error box"
    ;;
  200)
    press Right
    "$render" --x 1 "$work/next.png" >/dev/null
    expect_frame "$work/next.png" inside
    ;;
  openbox)
    xprop -id "$main_id" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null ||
      fail "the window does not stay on top"
    press Right
    "$render" --x 1 "$work/next.png" >/dev/null
    expect_frame "$work/next.png" inside
    ;;
  plain)
    # The cube's icon, from the program's resources, which the window shows.
    xprop -id "$main_id" _NET_WM_ICON | grep "Icon (" >/dev/null || fail "the window has no icon"
    press Right
    "$render" --x 1 "$work/next.png" >/dev/null
    expect_frame "$work/next.png" inside
    # The window dragged by its caption as a user drags it, to 15 px from the work area's
    # top-left corner (the whole screen here: openbox has no panels), lands on the corner.
    outer() { xwininfo -id "$main_id" | awk '/Absolute upper-left X/ {x=$NF}
                                              /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
    read -r ox oy < <(outer)
    grab_x=$((fx + 100)) grab_y=$((fy - 8))
    xdotool mousemove "$grab_x" "$grab_y" mousedown 1
    for step in 1 2 3 4; do
      xdotool mousemove $((grab_x + (15 - ox) * step / 4)) $((grab_y + (15 - oy) * step / 4))
      sleep 0.1
    done
    xdotool mouseup 1
    on_corner() { [ "$(outer)" = "0 0" ]; }
    wait_until 10 on_corner || fail "moved to 15 15, the window is at $(outer), not 0 0"
    ;;
  dialog)
    open_dialog
    xdotool type --delay 20 test-card-256x128.bmp
    xdotool key Return
    wait_until 20 dialog_closed || fail "the dialog did not take the name"
    click_at 325 410
    "$render" --texture "$program/textures/test-card-256x128.bmp" --textured "$work/textured.png" \
      >/dev/null
    expect_frame "$work/textured.png" inside
    ;;
  error-box)
    printf 'not a bitmap\n' >"$program/textures/notes.bmp"
    open_dialog
    xdotool type --delay 20 notes.bmp
    xdotool key Return
    # The box, titled with the program's name, above the window: later in the manager's
    # stacking list, which runs from the bottom up.
    wait_until 20 box_id >/dev/null || fail "no error box appeared"
    sleep 0.5
    box=$(box_id)
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr , '\n')
    box_at=$(grep -n "^$box\$" <<<"$stacking" | cut -d: -f1 || true)
    main_at=$(grep -n "^$(printf '0x%x' "$main_id")\$" <<<"$stacking" | cut -d: -f1 || true)
    [ -n "$box_at" ] && [ -n "$main_at" ] && [ "$box_at" -gt "$main_at" ] ||
      fail "the error box is not above the window"
    xwininfo -id "$box" 2>/dev/null | grep IsViewable >/dev/null || fail "the error box is not shown"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    box_gone() { [ -z "$(box_id)" ]; }
    wait_until 10 box_gone || fail "OK did not close the error box"
    # The button keeps the focus; Tab moves it on, from the last control to the first, X.
    press Tab Right
    "$render" --x 1 "$work/next.png" >/dev/null
    expect_frame "$work/next.png" inside
    ;;
  *)
    echo "unknown check $check"
    exit 2
    ;;
esac

"$close_window" "$main_id"
wait_until 30 cube_ended || fail "the program did not end on a close request"
status=0
wait "$cube_pid" || status=$?
cube_pid=""
[ "$status" -eq 0 ] || fail "exit code $status: $(cat "$work/cube.log")"
echo "Windows window, $check: passed"
