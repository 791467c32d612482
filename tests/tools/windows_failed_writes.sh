#!/usr/bin/env bash
# cube-render.exe under Wine reports a write that fails, exits 1 and leaves the name as it was
# with nothing beside it: a link to a full device, a folder that does not exist, a folder in the
# way, and a file larger than the limit on file sizes (which keeps its old bytes).
#   windows_failed_writes.sh CUBE-RENDER.EXE PREFIX
set -euo pipefail
exe=$(realpath "$1") prefix=$(realpath -m "$2")
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
ln -s /dev/full full.png
ln -s /dev/full full.bmp
mkdir folder.png
echo old >kept.bmp
echo old >kept.png
before=$(ls -A)
# The Wine server runs before the limit is set, so that only the program's own writes meet it.
"$scripts/wine-run" "$prefix" cmd.exe /c exit

failed=0
# fails NAME REASON [LIMIT]: writing NAME fails for REASON, under LIMIT (1-kilobyte blocks).
fails() {
  local status=0 limit=${3:-unlimited}
  (trap '' XFSZ; ulimit -f "$limit"; "$scripts/wine-run" "$prefix" "$exe" --textured "$1") \
    >out.log 2>err.log || status=$?
  local expected="cube-render: cannot write $1: $2"
  if [ "$status" -ne 1 ] || [ "$(tr -d '\r' <err.log)" != "$expected" ]; then
    echo "writing $1: exit $status, '$(tr -d '\r' <err.log)' (expected 1, '$expected')"
    failed=$((failed + 1))
  fi
  rm -f out.log err.log
  if [ "$(ls -A)" != "$before" ]; then
    echo "writing $1 left: $(ls -A | tr '\n' ' ')"
    failed=$((failed + 1))
  fi
}
fails full.png "Disk full"
fails full.bmp "Disk full"
fails missing/frame.png "Path not found"
fails folder.png "Is a directory"
fails kept.bmp "General failure" 1
[ "$(cat kept.bmp)" = old ] || { echo "kept.bmp lost its old bytes"; failed=$((failed + 1)); }
[ "$(readlink full.png)" = /dev/full ] || { echo "full.png is no longer the link"; failed=$((failed + 1)); }
echo "$((5 - failed)) of 5 failed writes reported and harmless"
[ "$failed" -eq 0 ]
