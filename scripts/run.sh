#!/usr/bin/env bash
# Installs what is needed, builds Lumora and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF
if [ -x build/ui/lumora ]; then
  exec build/ui/lumora
fi
exec build/tools/analyze/lumora-analyze --level 5 --seed 1 tests/data/sample.wzq
