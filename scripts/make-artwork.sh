#!/usr/bin/env bash
# Builds the artwork generator and paints every picture into assets/ again.
# The pictures are committed; run this only after changing assets/generator/.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${LUMORA_ART_BUILD_DIR:-build-art}"
cmake -S . -B "$build" -G Ninja -DLUMORA_BUILD_UI=ON -DLUMORA_BUILD_TESTS=OFF \
  -DLUMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target lumora-artgen
QT_QPA_PLATFORM=offscreen "$build/assets/generator/lumora-artgen" assets
echo "artwork written to assets/"
