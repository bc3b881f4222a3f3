#!/usr/bin/env bash
# Configures and builds Lumora with one of the presets of CMakePresets.json: "default" (build/,
# the default), "test" (build-test/), "asan" (build-asan/), "tsan" (build-tsan/), "fuzz"
# (build-fuzz/) or "artwork" (build-art/). Further arguments go to the configure step.
#   scripts/build.sh [PRESET] [-DOPTION=VALUE...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  preset="$1"
  shift
fi
cmake --preset "$preset" "$@"
cmake --build --preset "$preset"
