#!/usr/bin/env bash
# The Windows installer as a user runs it, under Wine in a fresh prefix of its own: built from the
# build tree, installed silently, its files, start-menu entry and Apps & features entry checked,
# the installed cube-render.exe drawing what the build tree's draws; installed again over a
# running cube.exe, which it closes; refused, installing and uninstalling, while a program it
# cannot close runs, with everything left as it was; then uninstalled silently as Apps & features
# does while cube.exe runs, leaving neither program, files, shortcut nor registry keys. The
# portable zip must hold the same files. Every Wine step is bounded in time; the prefix has no
# display (Wine's null driver makes the programs' windows all the same).
#   windows_installer.sh BUILD SOURCE
# BUILD: the Windows build folder; SOURCE: the repository (its scripts/ and LICENSE).
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2")
scripts=$source/scripts
work=$build/installer-test
prefix=$work/wine-prefix
start=$(date +%s)

fail() {
  echo "FAIL: $*"
  exit 1
}

# The prefix's Wine processes end with the test, however it ends. The prefix is kept when the
# test fails, to be looked at.
stop_wine() {
  (
    . "$scripts/wine-env"
    timeout 30 "$wineserver" -k 2>/dev/null || true
  )
}
trap stop_wine EXIT

# run_bounded SECONDS PROGRAM [ARGUMENTS...]: in the test's prefix, for at most SECONDS.
run_bounded() {
  local seconds=$1
  shift
  timeout -k 10 "$seconds" "$scripts/wine-run" "$prefix" "$@"
}
windows_path() { run_bounded 60 winepath -w "$1" | tr -d '\r'; }
# The data of VALUE under KEY, empty when either is missing.
reg_value() {
  run_bounded 60 reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p" || true
}
# Whether KEY exists: reg ends with 1 for a missing key; anything else is Wine failing.
reg_key_exists() {
  local status=0
  run_bounded 60 reg query "$1" >/dev/null 2>&1 || status=$?
  [ "$status" -le 1 ] || fail "reg query $1 ended with $status"
  [ "$status" -eq 0 ]
}

rm -rf "$work"
mkdir -p "$work"

# The installer and the zip, from what the build tree installs.
cpack --config "$build/CPackConfig.cmake" -G "NSIS64;ZIP" -B "$work/package" \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
installers=("$work"/package/*-win64.exe)
zips=("$work"/package/*-win64.zip)
[ -f "${installers[0]}" ] || fail "cpack made no installer"
[ -f "${zips[0]}" ] || fail "cpack made no zip"
installer=${installers[0]} zip=${zips[0]}
echo "installer: $(basename "$installer"), $(stat -c %s "$installer") bytes"
echo "zip: $(basename "$zip"), $(stat -c %s "$zip") bytes"

timeout -k 10 300 "$scripts/wine-prefix" "$prefix" || fail "the Wine prefix did not boot"

# What a user gets: the two programs, the licence and every sample texture of the build.
expected=$(
  {
    printf '%s\n' cube.exe cube-render.exe LICENSE.txt
    for texture in "$build"/textures/*.bmp; do echo "textures/$(basename "$texture")"; done
  } | sort
)
[ "$(echo "$expected" | grep -c '^textures/')" -ge 1 ] || fail "the build has no sample textures"

# The zip: those files in one folder.
zip_files=$(cmake -E tar tf "$zip" | sed -e '\|/$|d' -e 's|^[^/]*/||' | sort)
[ "$zip_files" = "$expected" ] ||
  fail "the zip holds other files than expected:$(diff <(echo "$expected") <(echo "$zip_files"))"

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Software Cube'
vendor_key='HKLM\Software\The Software Cube developers'
reg_key_exists "$uninstall_key" && fail "a fresh prefix has the uninstall entry already"

installed="$prefix/drive_c/Program Files/Software Cube"
# The files, the start-menu entry and the Apps & features entry of one install.
check_installed() {
  [ -d "$installed" ] || fail "nothing installed in C:\\Program Files\\Software Cube"
  got=$(cd "$installed" && find . -type f ! -path ./Uninstall.exe | sed 's|^\./||' | sort)
  [ "$got" = "$expected" ] ||
    fail "installed other files:$(diff <(echo "$expected") <(echo "$got"))"
  [ -f "$installed/Uninstall.exe" ] || fail "no uninstaller installed"
  for texture in "$build"/textures/*.bmp; do
    cmp -s "$texture" "$installed/textures/$(basename "$texture")" ||
      fail "installed $(basename "$texture") differs from the build's"
  done
  cmp -s "$source/LICENSE" "$installed/LICENSE.txt" || fail "LICENSE.txt is not the licence"

  # The start-menu entry, for all users or for this one, pointing at the installed program.
  shortcuts=$(find "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$prefix/drive_c/users" -path '*Start Menu/Programs*' -name 'Software Cube.lnk' 2>/dev/null)
  [ "$(echo "$shortcuts" | grep -c .)" -eq 1 ] || fail "not one start-menu entry: '$shortcuts'"
  # The link holds the target's path, in 8-bit or 16-bit characters.
  tr -d '\0' <"$shortcuts" | grep -aqF 'Software Cube\cube.exe' ||
    fail "the start-menu entry does not point at cube.exe"

  # Apps & features.
  local uninstall_string
  uninstall_string=$(reg_value "$uninstall_key" UninstallString)
  [ "$uninstall_string" = '"C:\Program Files\Software Cube\Uninstall.exe"' ] ||
    fail "UninstallString is '$uninstall_string'"
  [ "$(reg_value "$uninstall_key" DisplayName)" = "Software Cube" ] || fail "wrong DisplayName"
  [ "$(reg_value "$uninstall_key" DisplayIcon)" = 'C:\Program Files\Software Cube\cube.exe' ] ||
    fail "wrong DisplayIcon"
  [ "$(reg_value "$uninstall_key" InstallLocation)" = 'C:\Program Files\Software Cube' ] ||
    fail "InstallLocation is '$(reg_value "$uninstall_key" InstallLocation)'"
  [ "$(reg_value "$uninstall_key" QuietUninstallString)" = \
    '"C:\Program Files\Software Cube\Uninstall.exe" /S' ] || fail "wrong QuietUninstallString"
  # In kilobytes, the files' sizes added up.
  local size bytes
  size=$(reg_value "$uninstall_key" EstimatedSize)
  bytes=$(find "$installed" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
  [[ "$size" =~ ^0x[0-9a-f]+$ ]] && [ $((size)) -eq $((bytes / 1024)) ] ||
    fail "EstimatedSize is '$size' for $bytes bytes"
}

# start_installed PROGRAM [ARGUMENTS...]: the installed PROGRAM runs in the background, until it
# ends or the prefix's processes are ended; its exit code goes to $work/PROGRAM.status.
start_installed() {
  local program=$1
  shift
  rm -f "$work/$program.status"
  (
    status=0
    run_bounded 300 "C:\\Program Files\\Software Cube\\$program" "$@" >/dev/null 2>&1 || status=$?
    echo "$status" >"$work/$program.status"
  ) &
  # Until the Windows process runs (Wine names it by its Windows path), and a moment for its
  # window.
  local running="^C:.Program Files.Software Cube.$program"
  for _ in $(seq 100); do
    pgrep -f "$running" >/dev/null && break
    sleep 0.1
  done
  pgrep -f "$running" >/dev/null || fail "$program did not start"
  sleep 1
}

# The uninstaller run in place (_?=) and waited for, as the installer runs an earlier one: its
# exit code is the uninstall's. The command line's last argument holds spaces, which only a
# batch file passes on as they are.
uninstall_in_place() {
  printf '%s\r\n' 'start "" /wait "C:\Program Files\Software Cube\Uninstall.exe" /S _?=C:\Program Files\Software Cube' \
    'exit %errorlevel%' >"$work/uninstall.bat"
  run_bounded 120 cmd.exe /c "$(windows_path "$work/uninstall.bat")" >/dev/null 2>&1
}

# Installed twice, as an update is: silently again, without a question, ending as one install.
for round in "installing silently" "installing silently over it"; do
  echo "$round"
  run_bounded 180 "$installer" /S || fail "the installer failed: $?"
  check_installed
done

# The installed programs with an installed texture draw what the build's draw with the build's.
texture=test-card-256x256.bmp
[ -f "$build/textures/$texture" ] || fail "the build has no $texture"
cd "$work"
run_bounded 120 'C:\Program Files\Software Cube\cube-render.exe' \
  --texture "C:\\Program Files\\Software Cube\\textures\\$texture" --textured installed.bmp \
  >/dev/null || fail "the installed cube-render.exe failed"
run_bounded 120 "$build/cube-render.exe" \
  --texture "$(windows_path "$build/textures/$texture")" --textured built.bmp >/dev/null ||
  fail "the build's cube-render.exe failed"
[ "$(stat -c %s built.bmp)" -gt 100000 ] || fail "the build's frame is too small to be one"
cmp installed.bmp built.bmp || fail "the installed program draws another frame"

echo "installing silently over a running cube.exe"
start_installed cube.exe
run_bounded 180 "$installer" /S || fail "the installer failed over a running cube.exe: $?"
for _ in $(seq 50); do [ -f "$work/cube.exe.status" ] && break; sleep 0.2; done
[ "$(cat "$work/cube.exe.status" 2>/dev/null)" = 0 ] || fail "the running cube.exe was not closed"
check_installed

# cube-render.exe handles no window messages while it renders: nothing can close it.
echo "installing and uninstalling while a program runs that cannot be closed"
start_installed cube-render.exe --bench 2000000000
status=0
run_bounded 180 "$installer" /S || status=$?
[ "$status" -eq 2 ] || fail "the installer ended with $status over a program it cannot close"
check_installed
status=0
uninstall_in_place || status=$?
[ "$status" -eq 2 ] || fail "the uninstaller ended with $status beside a program it cannot close"
check_installed
[ ! -f "$work/cube-render.exe.status" ] || fail "cube-render.exe ended meanwhile"

echo "uninstalling silently as Apps & features does, while cube.exe runs"
quiet_uninstall=$(reg_value "$uninstall_key" QuietUninstallString)
uninstaller=${quiet_uninstall#\"}
uninstaller=${uninstaller%%\"*}
read -r -a uninstall_arguments <<<"${quiet_uninstall##*\" }"
# The uninstaller copies itself into the temporary folder and lets the copy do the work, so that
# it can delete itself: its own end is not the work's. The work is done when the prefix's last
# process has ended, which a Wine server that stays only 5 s after it tells by ending; cube.exe
# runs under that server.
(
  . "$scripts/wine-env"
  timeout 30 "$wineserver" -k 2>/dev/null || true
  timeout 30 "$wineserver" -w 2>/dev/null || true
  "$wineserver" -p5
)
start_installed cube.exe
(
  . "$scripts/wine-env"
  timeout -k 10 60 "$wine" "$uninstaller" "${uninstall_arguments[@]}" ||
    fail "the uninstaller failed: $?"
  timeout 120 "$wineserver" -w || fail "the uninstaller has not ended after 120 s"
)
[ "$(cat "$work/cube.exe.status" 2>/dev/null)" = 0 ] || fail "the running cube.exe was not closed"
[ ! -e "$installed" ] || fail "left behind: $(cd "$installed" && find . | tr '\n' ' ')"
left=$(find "$prefix/drive_c" -name 'Software Cube*' 2>/dev/null)
[ -z "$left" ] || fail "left behind: $left"
reg_key_exists "$uninstall_key" && fail "the uninstall entry is still registered"
reg_key_exists "$vendor_key" && fail "left the registry key $vendor_key"

stop_wine
rm -rf "$work"
echo "installed, checked and uninstalled in $(($(date +%s) - start)) s"
