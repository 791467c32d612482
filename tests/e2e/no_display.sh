#!/usr/bin/env bash
# Without a display that can be opened the program says so plainly and ends with exit code 2,
# instead of the toolkit's abort; `make run` then writes the start-up frame instead.
#   no_display.sh CUBE CUBE-RENDER RUN-PROGRAM
set -euo pipefail
cube=$1 render=$2 run_program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A display number no X server uses here.
n=""
for candidate in $(seq 170 199); do
  if [ ! -e "/tmp/.X11-unix/X$candidate" ] && [ ! -e "/tmp/.X$candidate-lock" ]; then
    n=$candidate
    break
  fi
done
[ -n "$n" ] || { echo "no free display number"; exit 1; }

expect_no_display() {
  local what=$1
  shift
  local status=0
  "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" -eq 2 ] || { echo "$what: exit code $status, not 2"; cat "$work/stderr"; exit 1; }
  grep -q "no display could be opened" "$work/stderr" || { echo "$what: no plain message"; cat "$work/stderr"; exit 1; }
  if grep -q -i -E "abort|reinstall|could not connect|platform plugin" "$work/stderr"; then
    echo "$what: the toolkit's own message:"
    cat "$work/stderr"
    exit 1
  fi
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || { echo "$what: more than one line"; cat "$work/stderr"; exit 1; }
}
expect_no_display "DISPLAY=:$n" env DISPLAY=":$n" "$cube"
expect_no_display "-display :$n" env -u DISPLAY "$cube" -display ":$n"
expect_no_display "-platform xcb without DISPLAY" env -u DISPLAY "$cube" -platform xcb
expect_no_display "no display variables" env -u DISPLAY "$cube"
# A Wayland display name where no compositor listens (an empty runtime folder).
mkdir -m 700 "$work/runtime"
expect_no_display "WAYLAND_DISPLAY with no compositor" \
  env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=cube-none "$cube"
expect_no_display "-platform wayland with no compositor" \
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" "$cube" -platform wayland

# `make run` falls back to the start-up frame.
(cd "$work" && DISPLAY=":$n" bash "$run_program" "$(dirname "$cube")" >run.out 2>run.err) ||
  { echo "run-program failed"; cat "$work/run.out" "$work/run.err"; exit 1; }
"$render" "$work/expected.png" >/dev/null
convert "$work/out/startup.png" -depth 8 "$work/written.rgb"
convert "$work/expected.png" -depth 8 "$work/expected.rgb"
cmp -s "$work/written.rgb" "$work/expected.rgb" || { echo "run-program wrote no start-up frame"; exit 1; }
echo "no display: said plainly, exit code 2, and run-program wrote the start-up frame"
