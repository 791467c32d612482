#!/usr/bin/env bash
# The install rules into a prefix of the user's choosing: exactly the programs, the desktop
# entry, the metainfo, the icons, the manual pages, the sample textures and the package's
# documents, and programs that run from there.
#   install_into_prefix.sh BUILD APP-ID "ICON SIZES"
set -euo pipefail
build=$1 app_id=$2 sizes=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/some prefix"

cmake --install "$build" --prefix "$root" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

{
  echo bin/cube
  echo bin/cube-render
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  echo share/man/man1/cube.1.gz
  echo share/man/man1/cube-render.1.gz
  echo share/doc/softcube/copyright
  echo share/doc/softcube/changelog.gz
  for name in test-card-256x256.bmp test-card-256x128.bmp texels-16x16.bmp; do
    echo "share/softcube/textures/$name"
  done
  for size in $sizes; do
    echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
} | sort >"$work/expected"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || { echo "the install holds other files"; exit 1; }

"$root/bin/cube" --version >/dev/null
"$root/bin/cube-render" --texture "$root/share/softcube/textures/test-card-256x256.bmp" \
  --textured "$work/frame.png" >/dev/null
echo "installed into a prefix with spaces; the programs run from there"
