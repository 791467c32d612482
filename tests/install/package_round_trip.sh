#!/usr/bin/env bash
# The Debian package as a user gets it: built, passed by lintian, installed with apt-get, its
# programs, desktop entry, metainfo and icons checked where they landed, then purged leaving
# nothing of it on disk. Needs root; a package of the same name already installed is left alone.
#   package_round_trip.sh BUILD PACKAGE VERSION APP-ID "ICON SIZES"
set -euo pipefail
build=$(realpath "$1") package=$2 version=$3 app_id=$4 sizes=$5
deb="$build/${package}_${version}_$(dpkg --print-architecture).deb"
work=$(mktemp -d)
installed=0
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -y -qq -o DPkg::Lock::Timeout=600)

# Whatever happens, the machine is left without the package.
cleanup() {
  if [ "$installed" -eq 1 ]; then
    "${apt[@]}" purge "$package" >/dev/null 2>&1 || echo "could not purge $package" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$(id -u)" -ne 0 ]; then
  echo "installing a package needs root: skipped"
  exit 77
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
  echo "$package is installed on this machine already; it is not replaced: skipped"
  exit 77
fi

cmake --build "$build" --target package >"$work/package.log" 2>&1 || {
  cat "$work/package.log"
  exit 1
}
[ -f "$deb" ] || { echo "no package at $deb"; exit 1; }

echo "lintian:"
lintian --fail-on error "$deb" || { echo "lintian reports errors"; exit 1; }

installed=1
"${apt[@]}" install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log"
  exit 1
}
[ "$(dpkg-query -W -f='${Version}' "$package")" = "$version" ]

fail() {
  echo "$*"
  exit 1
}
for program in cube cube-render; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program"
  [ "$("$program" --version)" = "$program $version" ] || fail "$program --version is wrong"
done

# The installed tool draws what the build tree's draws, also with an installed texture.
textures=/usr/share/$package/textures
/usr/bin/cube-render "$work/installed.bmp" >/dev/null
"$build/cube-render" "$work/built.bmp" >/dev/null
cmp -s "$work/installed.bmp" "$work/built.bmp" || fail "the installed start-up frame differs"
pose=(--textured --no-mesh --persp --x 20 --y 30)
/usr/bin/cube-render --texture "$textures/test-card-256x128.bmp" "${pose[@]}" "$work/installed.bmp"
"$build/cube-render" --texture "$build/textures/test-card-256x128.bmp" "${pose[@]}" \
  "$work/built.bmp"
cmp -s "$work/installed.bmp" "$work/built.bmp" || fail "the installed texture draws otherwise"

desktop-file-validate "/usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo"
grep -qx "Icon=$app_id" "/usr/share/applications/$app_id.desktop" || fail "the entry's icon"
for size in $sizes; do
  icon="/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "no $size x $size icon: $(file "$icon")"
done
for page in cube cube-render; do
  [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page $page(1)"
done

# Purged, nothing of it is left: every file is gone, and a folder stays only while it is not
# empty or another package has it.
dpkg-query -L "$package" >"$work/files"
"${apt[@]}" purge "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
installed=0
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "installed"; then
  fail "$package is still known to dpkg"
fi
left=0
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    [ -n "$(ls -A "$path")" ] && continue
    dpkg-query -S "$path" >/dev/null 2>&1 && continue
  fi
  echo "left behind: $path"
  left=1
done <"$work/files"
[ "$left" -eq 0 ] || exit 1
echo "package built, lintian clean of errors, installed, checked and purged without a trace"
