#!/usr/bin/env bash
# The program's own build, as a fresh clone's "make" does it, with the test and benchmark
# libraries out of reach: it configures and builds, and what it builds is the two programs and
# the tools the install and the Windows build take from it (the texture generator, the Windows
# icon's packer), nothing of the tests or benchmarks.
#   product_only_build.sh SOURCE
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work" -j2 >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; exit 1; }

printf '%s\n' cube cube-render make-windows-icon tools/make-sample-textures >"$work/expected"
(cd "$work" && find . -name CMakeFiles -prune -o -type f -perm -u+x -print | sed 's|^\./||' |
  sort) >"$work/built"
diff -u "$work/expected" "$work/built" || { echo "the build made other programs"; exit 1; }
echo "configured and built without GoogleTest and Google Benchmark: the two programs only"
