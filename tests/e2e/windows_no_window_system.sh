#!/usr/bin/env bash
# Where Windows has no window system to give (a service, a container; here a Wine prefix with no
# driver at all), cube.exe says so and ends with the no-display exit code at once, while
# cube-render.exe renders its frame all the same.
#   windows_no_window_system.sh CUBE.EXE CUBE-RENDER.EXE PREFIX
set -euo pipefail
exe=$(realpath "$1") render=$(realpath "$2") prefix=$(realpath -m "$3")
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
export CUBE_WINE_NO_WINDOWS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
timeout 60 "$scripts/wine-run" "$prefix" "$exe" >"$work/out.txt" 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "cube.exe ended with $status, not 2"; cat "$work/out.txt"; exit 1; }
grep -q "no display could be opened" "$work/out.txt" || { echo "cube.exe said:"; cat "$work/out.txt"; exit 1; }
cd "$work"
"$scripts/wine-run" "$prefix" "$render" frame.bmp
[ "$(stat -c %s frame.bmp)" -eq 640054 ] || { echo "cube-render.exe wrote no frame"; exit 1; }
echo "cube.exe ends at once, cube-render.exe renders"
