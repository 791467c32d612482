# Helper of the scripts that run the real program on a Wayland compositor; sourced, not run.

# Starts weston headless with its runtime folder in WORK, waits for its socket and sets
# WAYLAND_DISPLAY and weston_pid; no X server is left to fall back to. The renderer is pixman,
# or GL (Mesa's software rasteriser) where WESTON_RENDERER=gl: the headless default draws nothing
# a screenshot could read, and pixman copies an XRGB8888 buffer's unused fourth byte into the
# screen's, which the screenshot tool then takes for alpha and loses the colour of every pixel
# where it is 0 (the screen itself ignores it).
#   start_weston WORK SOCKET [WESTON-OPTION...]
start_weston() {
  local work=$1 socket=$2
  shift 2
  local renderer=--use-pixman
  [ "${WESTON_RENDERER:-pixman}" = gl ] && renderer=--use-gl
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset DISPLAY QT_QPA_PLATFORM
  weston --backend=headless-backend.so "$renderer" --width=1024 --height=768 --idle-time=0 \
    --socket="$socket" "$@" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 1 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
  done
  [ -S "$XDG_RUNTIME_DIR/$socket" ] || {
    echo "weston did not start"
    cat "$work/weston.log"
    return 1
  }
  export WAYLAND_DISPLAY=$socket
}

# Takes a screenshot of the compositor started with --debug (in WORK) and prints where the image
# EXPECTED shows on it, as FIND-IMAGE finds it; fails where it is not there or no screenshot came.
#   find_on_screen WORK FIND-IMAGE EXPECTED
find_on_screen() {
  (
    cd "$1"
    rm -f wayland-screenshot-*.png
    timeout 5 weston-screenshooter >/dev/null 2>&1 || exit 1
    shot=$(ls wayland-screenshot-*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] && "$2" "$shot" "$3"
  )
}
