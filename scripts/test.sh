#!/usr/bin/env bash
# Installs what is needed, builds Lumora with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
LUMORA_BUILD_DIR=build-test scripts/build.sh -DLUMORA_BUILD_TESTS=ON
ctest --test-dir build-test --output-on-failure -j2
# A short run of every fuzz target (about 20 seconds each), where clang is installed.
if command -v clang++ >/dev/null 2>&1; then
  scripts/fuzz.sh 20
fi
# The Debian package that the test packaging_deb built from this build and inspected.
ls -l build-test/deb/lumora_*.deb
