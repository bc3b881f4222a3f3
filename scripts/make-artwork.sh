#!/usr/bin/env bash
# Builds the artwork generator and paints every picture into assets/ again: each at its own
# size and at twice the pixels (name@2x.ext), and the desktop icon under assets/hicolor/.
# The pictures are committed; run this only after changing assets/generator/, and commit what
# changed (the test artwork_generator_reproduces fails while the committed files are stale).
# Byte-for-byte the same files come out again with the same Qt and the same fonts: the title
# uses Z003 (package fonts-urw-base35) and AR PL UKai CN (fonts-arphic-ukai); both are
# installed by scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${LUMORA_ART_BUILD_DIR:-build-art}"
cmake --preset artwork -B "$build" >/dev/null
cmake --build "$build" -j2 --target lumora-artgen
QT_QPA_PLATFORM=offscreen "$build/assets/generator/lumora-artgen" assets
echo "artwork written to assets/"
