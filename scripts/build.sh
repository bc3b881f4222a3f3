#!/usr/bin/env bash
# Configures and builds Lumora into build/ (or $LUMORA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${LUMORA_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j2
