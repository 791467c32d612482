#!/usr/bin/env bash
# The real program under a real window manager (openbox) in Xvfb, as a user meets it.
#   under_window_manager.sh CHECK CUBE CUBE-RENDER CLOSE-WINDOW
# CHECK is one of
#   centred    the window, with the manager's frame, is centred on the screen within 1 px;
#   near-edge  on a screen so low that the centred window lies within 20 px of the work area's
#              top and bottom, the centred window is snapped onto one of them;
#   error-box  "Open image", and a file that is not a bitmap typed into the real open-picture
#              dialog, which starts among the sample textures beside the program: the error box
#              opens above the window, owned by it, with the focus, the program's title and its
#              error icon; after OK a key on a slider renders its frame.
#   preview, preview-200
#              the 16 x 16 sample texture selected in the real dialog's list, on a desktop at
#              100 and 200 % (Xft.dpi 192): its preview shows every texel as a square block of
#              whole screen pixels, at least 8 (16 at 200 %) a side, each pixel the texture's own.
# Each ends by closing the window, which must end the program with exit code 0.
set -euo pipefail
check=$1
cube=$(realpath "$2") render=$(realpath "$3") close_window=$(realpath "$4")
source "$(dirname "$0")/x11_session.sh"
case $check in
  centred | error-box | preview) screen=1024x768 ;;
  preview-200) screen=2000x1500 ;;
  near-edge) screen=1024x640 ;;
  *)
    echo "unknown check $check"
    exit 2
    ;;
esac

work=$(mktemp -d)
cube_pid="" wm_pid="" xvfb_pid=""
cleanup() {
  for pid in "$cube_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
# The program runs from a folder of its own with sample textures beside it, as in its build
# tree, and from another working directory: the first open-picture dialog starts among the
# samples, where only a file's name is typed, with no directory for the dialog to go into while
# it is being typed.
mkdir "$work/program" "$work/program/textures" "$work/elsewhere"
cp "$cube" "$work/program/cube"
cube="$work/program/cube"
cd "$work/elsewhere"
fail() {
  echo "$*"
  [ -n "${CUBE_E2E_KEEP:-}" ] && import -window root "$CUBE_E2E_KEEP/failed.png"
  exit 1
}

start_xvfb "$screen" "$work/xvfb.log"
scale=1
if [ "$check" = preview-200 ]; then
  scale=2
  echo "Xft.dpi: 192" | xrdb -merge
fi
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"

start_cube "$cube" "$work/cube.log"

# Numbers of window properties: "NAME(TYPE) = 1, 2, 3" and "NAME(WINDOW): window id # 0x1, 0x2"
# both give "1 2 3" (window ids in decimal).
property() {
  local values
  values=$(xprop "$@" 2>/dev/null | sed -n 's/.*\(= \|# \)//p' | tr -d ',')
  [ -n "$values" ] || return 1
  local numbers=()
  for value in $values; do numbers+=($((value))); done
  echo "${numbers[*]}"
}
# A window's client area on the screen: "x y width height".
client_area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                           /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
# The main window once the manager has framed and shown it: sets its outer (framed) place
# ox oy ow oh and the work area's wx wy ww wh.
framed() {
  xwininfo -id "$main_id" | grep -q IsViewable || return 1
  local extents x y w h
  extents=$(property -id "$main_id" _NET_FRAME_EXTENTS) || return 1
  read -r left right top bottom <<<"$extents"
  read -r x y w h < <(client_area "$main_id")
  ox=$((x - left)) oy=$((y - top)) ow=$((w + left + right)) oh=$((h + top + bottom))
  read -r wx wy ww wh _ < <(property -root _NET_WORKAREA)
}
wait_until 10 framed || fail "the window manager did not frame the window:
$(xwininfo -id "$main_id"; xprop -id "$main_id"; xprop -root _NET_WORKAREA)"
place() { echo "frame at ${ox},${oy} size ${ow}x${oh} in the work area ${wx},${wy} ${ww}x${wh}"; }

case $check in
  centred)
    # Twice the distance from the centre, so that the 1 px allowance stays an integer.
    centred() {
      framed
      local dx=$((2 * (ox - wx) - (ww - ow))) dy=$((2 * (oy - wy) - (wh - oh)))
      ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
    }
    wait_until 5 centred || fail "not centred with its frame: $(place) $(cat "$work/cube.log")"
    echo "centred: $(place)"
    ;;

  near-edge)
    on_an_edge() {
      framed
      local dx=$((2 * (ox - wx) - (ww - ow)))
      ((dx >= -2 && dx <= 2)) && ((oy == wy || oy + oh == wy + wh))
    }
    wait_until 5 on_an_edge || fail "not centred and snapped onto an edge: $(place)"
    echo "centred across, snapped onto an edge: $(place)"
    ;;

  preview | preview-200)
    find_image=$(dirname "$close_window")/find_image
    texels=$(dirname "$render")/textures/texels-16x16.bmp
    cp "$texels" "$work/program/textures/"
    sleep 1
    xdotool mousemove --sync --window "$main_id" $((134 * scale)) $((410 * scale)) click 1
    dialog_id() { xdotool search --onlyvisible --name '^Open$' 2>/dev/null | head -n 1; }
    wait_until 10 dialog_id >/dev/null || fail "no open-picture dialog after a click on Open image"
    sleep 0.5
    # From the name box back to the list, and to its last entry, the texture.
    xdotool key shift+Tab End
    found=$(shown_in_blocks "$texels" "$work" "$find_image")
    [ -n "${CUBE_E2E_KEEP:-}" ] && cp "$work/screen.png" "$CUBE_E2E_KEEP/preview-$scale.png"
    [ -n "$found" ] || fail "the preview does not show the texture's texels"
    [ "$found" -ge $((8 * scale)) ] || fail "the preview's texels are $found pixels, too small"
    echo "the preview shows each texel as $found x $found pixels"
    xdotool key Escape
    dialog_gone() { [ -z "$(dialog_id)" ]; }
    wait_until 10 dialog_gone || fail "the dialog did not close"
    ;;

  error-box)
    printf 'This is text, not a bitmap.\n' >"$work/program/textures/not-a-bitmap.bmp"
    # Wait for the window to come to rest, then click "Open image".
    steady() {
      local before
      before=$(client_area "$main_id")
      sleep 0.3
      [ "$(client_area "$main_id")" = "$before" ]
    }
    wait_until 10 steady || fail "the window does not come to rest"
    xdotool mousemove --sync --window "$main_id" 134 410 click 1
    dialog_id() { xdotool search --onlyvisible --name '^Open$' 2>/dev/null | head -n 1; }
    wait_until 10 dialog_id >/dev/null || fail "no open-picture dialog after a click on Open image"
    dialog=$(dialog_id)
    active_is() { [ "$(property -root _NET_ACTIVE_WINDOW)" = "$1" ]; }
    wait_until 10 active_is "$dialog" || fail "the open-picture dialog has no focus"
    xdotool type --delay 5 not-a-bitmap.bmp
    xdotool key Return

    # The box is the program's new managed window: neither the main window nor the dialog.
    box_id() {
      for window in $(property -root _NET_CLIENT_LIST_STACKING); do
        [ "$window" != "$main_id" ] && [ "$window" != "$dialog" ] && echo "$window" && return
      done
      return 1
    }
    wait_until 10 box_id >/dev/null || fail "no error box appeared: $(cat "$work/cube.log")"
    box=$(box_id)
    wait_until 5 active_is "$box" || fail "the error box has no focus"
    # The manager's stacking order, bottom to top.
    stacking=$(property -root _NET_CLIENT_LIST_STACKING)
    level() { tr ' ' '\n' <<<"$stacking" | grep -nx "$1" | cut -d: -f1; }
    box_level=$(level "$box") main_level=$(level "$main_id")
    ((${box_level:-0} > ${main_level:-0})) ||
      fail "the error box is below the window (bottom to top: $stacking; window $main_id, box $box)"
    [ "$(property -id "$box" WM_TRANSIENT_FOR)" = "$main_id" ] ||
      fail "the error box is not owned by the window"
    title=$(xdotool getwindowname "$box")
    [ "$title" = "cube" ] || fail "the error box's title is \"$title\", not the program's"

    # What the user sees where the box is: the box itself, its red error icon included.
    read -r bx by bw bh < <(client_area "$box")
    import -window root "$work/screen.png"
    [ -n "${CUBE_E2E_KEEP:-}" ] && cp "$work/screen.png" "$CUBE_E2E_KEEP/error-box.png"
    red=$(convert "$work/screen.png" -crop "${bw}x${bh}+${bx}+${by}" +repage -depth 8 rgb:- |
      od -An -v -tu1 -w3 | awk '$1 > 160 && $2 < 90 && $3 < 90 {n++} END {print n + 0}')
    ((red >= 50)) || fail "no error icon to be seen where the box is ($red red pixels)"

    # OK, and the program goes on: the focus is back on the window, which moves it from
    # "Open image" round to the X slider, and a right-arrow key renders X at step 1.
    xdotool key Return
    box_gone() { ! box_id >/dev/null; }
    wait_until 10 box_gone || fail "the error box stays after OK"
    wait_until 5 active_is "$main_id" || fail "the window does not have the focus after OK"
    xdotool key Tab Right
    # The frame area inside its outline ring, whose colour a surface keeps from its previous
    # frame: the key renders more than once, the tool once.
    inside_ring=393x398+1+1
    "$render" --x 1 "$work/expected.png" >/dev/null
    crop_of_png "$work/expected.png" $inside_ring "$work/expected.rgb"
    shows_x_step_1() {
      crop_of_window "$main_id" $inside_ring "$work/shown.rgb" &&
        cmp -s "$work/shown.rgb" "$work/expected.rgb"
    }
    wait_until 10 shows_x_step_1 || {
      [ -n "${CUBE_E2E_KEEP:-}" ] && cp "$work/shown.rgb.png" "$work/expected.png" "$CUBE_E2E_KEEP/"
      fail "a key on the X slider after OK did not render its frame"
    }
    echo "error box above the window with the focus; after OK a key renders"
    ;;
esac

close_and_expect_exit_0 "$close_window" "$work/cube.log"
cube_pid=""
echo "closed with exit code 0"
