# Helpers of the end-to-end tests that run the real program on an X server; sourced, not run.
# Every wait polls with a limit, so a test that goes wrong fails instead of hanging.

# Starts an Xvfb of the given screen size on a display number the server picks itself, so that
# servers started at the same time cannot take the same one; sets DISPLAY and xvfb_pid. No
# reset when a client leaves: a connection made during one can fail.
#   start_xvfb WIDTHxHEIGHT LOG
start_xvfb() {
  local number=$2.display
  : >"$number"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -noreset -nolisten tcp >"$2" 2>&1 3>"$number" &
  xvfb_pid=$!
  wait_until 10 test -s "$number" || {
    echo "Xvfb did not start: $(cat "$2")"
    return 1
  }
  export DISPLAY=":$(head -n 1 "$number")"
  unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY
}

# Runs the command every 0.1 s until it succeeds; fails after about SECONDS.
#   wait_until SECONDS COMMAND...
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# The id (decimal) of the program's main window, the one whose caption is the frame rate.
main_window_id() {
  local hex
  hex=$(xwininfo -root -tree | awk '/ FPS"/ {print $1; exit}')
  [ -n "$hex" ] && echo $((hex))
}

# Starts the program in the background; sets cube_pid and main_id, or fails with its output.
#   start_cube PROGRAM LOG
start_cube() {
  "$1" >"$2" 2>&1 &
  cube_pid=$!
  main_id=""
  wait_until 20 main_window_id >/dev/null || {
    echo "no window appeared"
    cat "$2"
    return 1
  }
  main_id=$(main_window_id)
}

cube_ended() {
  ! kill -0 "$cube_pid" 2>/dev/null
}

# Asks the main window to close as a window manager's close button does, and expects the
# program to end with exit code 0.
#   close_and_expect_exit_0 CLOSE-WINDOW LOG
close_and_expect_exit_0() {
  "$1" "$main_id"
  # A sanitizer build takes its time to check for leaks on the way out.
  if ! wait_until 30 cube_ended; then
    kill "$cube_pid"
    echo "the program did not end on a close request"
    return 1
  fi
  local status=0
  wait "$cube_pid" || status=$?
  [ "$status" -eq 0 ] || {
    echo "exit code $status"
    cat "$2"
    return 1
  }
}

# Part of an image (GEOMETRY as ImageMagick writes it: WxH+X+Y), from a file or from a window as
# the screen shows it, as raw RGB bytes.
#   crop_of_png PNG GEOMETRY OUT   /   crop_of_window ID GEOMETRY OUT
crop_of_png() {
  convert "$1" -crop "$2" +repage -depth 8 "rgb:$3"
}
crop_of_window() {
  import -window "$1" "$3.png" && crop_of_png "$3.png" "$2" "$3"
}

# The largest whole factor (40 down to 1) by which IMAGE, scaled up by whole blocks, is found on
# the screen, looked for over about two seconds; nothing when it is not found. WORK is a folder
# for the screenshots, FIND_IMAGE the test tool that finds one picture in another.
#   factor=$(shown_in_blocks IMAGE WORK FIND_IMAGE)
shown_in_blocks() {
  local image=$1 work=$2 find_image=$3 factor
  for _ in $(seq 1 10); do
    import -window root "$work/screen.png"
    # The largest factor first: a smaller one would also be found inside a block.
    for factor in $(seq 40 -1 1); do
      convert "$image" -sample "$((factor * 100))%" "$work/blocks.png"
      if "$find_image" "$work/screen.png" "$work/blocks.png" >/dev/null; then
        echo "$factor"
        return 0
      fi
    done
    sleep 0.2
  done
}
