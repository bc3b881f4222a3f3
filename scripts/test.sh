#!/usr/bin/env bash
# Installs what is needed, builds Lumora with its tests and runs every test: once in the usual
# build (build-test/), once more built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), then a short fuzzing run and the naming check. Both build folders are kept, so
# a second run rebuilds only what changed. Each phase prints how long it took.
#
# The test runs wait on timers, windows and other processes much of the time. What comes next
# is built meanwhile, niced: the sanitizer build beside the usual tests, the fuzz targets and the
# naming check beside the sanitizer tests. Their output is printed when they are waited for.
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

logs="$(mktemp -d)"
declare -A pids=()
# On the way out (a failed phase included) what still runs in the background is stopped, with
# every process it started.
cleanUp() {
  local pid
  for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap cleanUp EXIT
# background NAME COMMAND...: runs COMMAND niced in a session (and process group) of its own, its
# output kept for later. Where the kernel groups tasks by session for scheduling (autogroup, on
# in most Linux kernels), a nice value counts only inside the session's group, so the job in
# fact shares the processors evenly with the tests. Lowering the group's own nice value as well
# (echo 19 >/proc/self/autogroup) made the tests' phases shorter and the later ones longer, and
# the whole run no shorter (794 s against 753 s on a 2-core machine): the work is the same and
# the processors are busy throughout either way.
background() {
  local name=$1
  shift
  setsid nice -n 19 "$@" >"$logs/$name.log" 2>&1 &
  pids[$name]=$!
}
# finish NAME: waits for NAME, prints its output, and fails the run when NAME failed.
finish() {
  local name=$1 status=0
  wait "${pids[$name]}" || status=$?
  unset "pids[$name]"
  cat "$logs/$name.log"
  if [ "$status" -ne 0 ]; then
    echo "== $name failed (exit status $status)" >&2
    exit "$status"
  fi
}

# The presets "test" and "asan" (CMakePresets.json) turn warnings into errors.
scripts/build.sh test
phase_done "build"

# The same suite under the sanitizers, with assertions compiled in; no benchmarks, and the tools
# linked as usual (there is no static sanitizer run time). -O1 -g1 halves the compile time of the
# Qt sources against -O2 -g and still gives file and line in every report. Any report fails its
# test. Leaks are looked for everywhere except in allocations made by Qt and the font libraries,
# which keep caches until the process ends (the preset sets the sanitizers' options).
background asan-build scripts/build.sh asan
ctest --preset test
phase_done "tests"
finish asan-build
phase_done "sanitizer build (the rest of it)"

# A short run of every fuzz target (about 12 seconds each), where clang is installed, and every
# name against the convention of .clang-tidy, on what build-test compiles.
if command -v clang++ >/dev/null 2>&1; then background fuzz-build scripts/fuzz.sh --build-only; fi
background naming scripts/check-naming.sh build-test
ctest --preset asan
phase_done "sanitizer tests"
if command -v clang++ >/dev/null 2>&1; then
  finish fuzz-build
  scripts/fuzz.sh --run-only 12
  phase_done "fuzzing (and the rest of its build)"
fi
finish naming
phase_done "naming (the rest of it)"
echo "== all: $((SECONDS - started)) s"
