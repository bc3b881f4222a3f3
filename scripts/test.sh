#!/usr/bin/env bash
# Installs what is needed, builds Lumora with its tests and runs every test: once in the usual
# build (build-test/), once more built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), then a short fuzzing run and the naming check. Both build folders are kept, so
# a second run rebuilds only what changed. Each phase prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

started=$SECONDS
phase_start=$SECONDS
phase_done() {
  echo "== $1: $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

# The presets "test" and "asan" (CMakePresets.json) turn warnings into errors.
scripts/build.sh test
phase_done "build"
ctest --preset test
phase_done "tests"

# The same suite under the sanitizers, with assertions compiled in; no benchmarks, and the tools
# linked as usual (there is no static sanitizer run time). -O1 -g1 halves the compile time of the
# Qt sources against -O2 -g and still gives file and line in every report. Any report fails its
# test. Leaks are looked for everywhere except in allocations made by Qt and the font libraries,
# which keep caches until the process ends (the preset sets the sanitizers' options).
scripts/build.sh asan
phase_done "sanitizer build"
ctest --preset asan
phase_done "sanitizer tests"

# A short run of every fuzz target (about 20 seconds each), where clang is installed.
if command -v clang++ >/dev/null 2>&1; then
  scripts/fuzz.sh 20
  phase_done "fuzzing"
fi

# Every name against the convention of .clang-tidy, on what build-test compiles.
scripts/check-naming.sh build-test
phase_done "naming"
echo "== all: $((SECONDS - started)) s"
