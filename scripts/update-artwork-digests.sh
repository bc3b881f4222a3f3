#!/usr/bin/env bash
# Writes assets/artwork.sha256 again: the SHA-256 of every picture the artwork generator
# (assets/generator/) paints, each at its own size and at twice the pixels (name@2x.ext), and the
# desktop icon under hicolor/. The build paints the pictures itself and the test
# artwork_generator_reproduces compares them with the list, so run this after an intended change
# of the generator, look at the pictures it painted (in BUILD_DIR/artwork/), and commit the list
# with the change. The same bytes come out on every machine with the same Qt, zlib, libjpeg and
# fonts: the title uses Z003 (package fonts-urw-base35) and AR PL UKai CN (fonts-arphic-ukai),
# both installed by scripts/install-deps.sh.
#   scripts/update-artwork-digests.sh [BUILD_DIR]   (default: build-art, the "artwork" preset)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-art}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset artwork -B "$build" >/dev/null
fi
cmake --build "$build" -j2 --target lumora-artgen
# Painted by the generator itself, not through the build's list of what it paints.
artwork="$build/artwork"
rm -rf "$artwork"
QT_QPA_PLATFORM=offscreen "$build/assets/generator/lumora-artgen" "$artwork"
digests=assets/artwork.sha256
{
  sed -n '/^#/p' "$digests"
  (cd "$artwork" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum)
} >"$digests.new"
mv "$digests.new" "$digests"
echo "$digests: $(grep -vc '^#' "$digests") pictures, painted in $artwork/"
git --no-pager diff --stat -- "$digests"
