#!/usr/bin/env bash
# Installs what is needed, builds Lumora with its tests and runs every test: once in the usual
# build (build-test/), once more built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), then a short fuzzing run and the naming check. Both build folders are kept, so
# a second run rebuilds only what changed. Each phase prints how long it took.
#
# A phase that fails does not end the run: every phase that can still run does, and what needs a
# build that failed is skipped. A summary at the end gives each phase's outcome and time; the run
# fails when any phase failed.
#
# The test runs wait on timers, windows and other processes much of the time. What comes next
# is built meanwhile, niced: the sanitizer build beside the usual tests, the fuzz targets and the
# naming check beside the sanitizer tests. Their output is printed when they are waited for.
set -uo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

started=$SECONDS
logs="$(mktemp -d)"
declare -A pids=() began=()
# The summary: one line a phase, in the order they ended.
summary=()
failed=()
# On the way out what still runs in the background is stopped, with every process it started.
cleanUp() {
  local pid
  for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap cleanUp EXIT

# outcome NAME STATUS SECONDS [NOTE]: notes how phase NAME ended (STATUS 0 passed, else failed).
outcome() {
  local name=$1 status=$2 seconds=$3 note=${4:-} result=passed
  if [ "$status" -ne 0 ]; then
    result="failed (exit status $status)"
    failed+=("$name")
  fi
  echo "== $name: $result, $seconds s${note:+ $note}"
  summary+=("$(printf '%-18s %-24s %5d s%s' "$name" "$result" "$seconds" "${note:+ $note}")")
}
# skip NAME REASON: notes that phase NAME did not run.
skip() {
  echo "== $1: skipped ($2)"
  summary+=("$(printf '%-18s %s' "$1" "skipped ($2)")")
}
# run NAME COMMAND...: runs a phase in the foreground; returns its status.
run() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  outcome "$name" "$status" $((SECONDS - start))
  return "$status"
}
# background NAME COMMAND...: runs COMMAND niced in a session (and process group) of its own, its
# output kept for later. Where the kernel groups tasks by session for scheduling (autogroup, on
# in most Linux kernels), a nice value counts only inside the session's group, so the job in
# fact shares the processors evenly with the tests. Lowering the group's own nice value as well
# (echo 19 >/proc/self/autogroup) made the tests' phases shorter and the later ones longer, and
# the whole run no shorter (794 s against 753 s on a 2-core machine): the work is the same and
# the processors are busy throughout either way. The job notes the second it ended in, so that
# its own time can be told.
background() {
  local name=$1
  shift
  began[$name]=$EPOCHSECONDS
  setsid nice -n 19 bash -c '"$@"; status=$?; echo "$EPOCHSECONDS" >"$0"; exit "$status"' \
    "$logs/$name.end" "$@" >"$logs/$name.log" 2>&1 &
  pids[$name]=$!
}
# finish NAME: waits for NAME, prints its output and notes how it ended; returns its status.
finish() {
  local name=$1 status=0 waited=$EPOCHSECONDS ended
  wait "${pids[$name]}" || status=$?
  unset "pids[$name]"
  cat "$logs/$name.log"
  ended=$(cat "$logs/$name.end" 2>/dev/null || echo "$EPOCHSECONDS")
  outcome "$name" "$status" $((ended - began[$name])) \
    "(in the background; $((EPOCHSECONDS - waited)) s of it waited for)"
  return "$status"
}

built=0 asanBuilt=0 fuzzBuilt=0
run install scripts/install-deps.sh
# The presets "test" and "asan" (CMakePresets.json) turn warnings into errors.
run build scripts/build.sh test && built=1

# The same suite under the sanitizers, with assertions compiled in; no benchmarks, and the tools
# linked as usual (there is no static sanitizer run time). -O1 -g1 halves the compile time of the
# Qt sources against -O2 -g and still gives file and line in every report. Any report fails its
# test. Leaks are looked for everywhere except in allocations made by Qt and the font libraries,
# which keep caches until the process ends (the preset sets the sanitizers' options).
background "sanitizer build" scripts/build.sh asan
if [ "$built" -eq 1 ]; then run tests ctest --preset test; else skip tests "the build failed"; fi
finish "sanitizer build" && asanBuilt=1

# A short run of every fuzz target (about 12 seconds each), where clang is installed, and every
# name against the convention of .clang-tidy, on what build-test compiles.
clang=0
command -v clang++ >/dev/null 2>&1 && clang=1
[ "$clang" -eq 1 ] && background "fuzz build" scripts/fuzz.sh --build-only
[ "$built" -eq 1 ] && background naming scripts/check-naming.sh build-test
if [ "$asanBuilt" -eq 1 ]; then
  run "sanitizer tests" ctest --preset asan
else
  skip "sanitizer tests" "the sanitizer build failed"
fi
if [ "$clang" -eq 1 ]; then
  finish "fuzz build" && fuzzBuilt=1
  if [ "$fuzzBuilt" -eq 1 ]; then
    run fuzzing scripts/fuzz.sh --run-only 12
  else
    skip fuzzing "the fuzz build failed"
  fi
else
  skip "fuzz build" "clang++ is not installed"
  skip fuzzing "clang++ is not installed"
fi
if [ "$built" -eq 1 ]; then finish naming; else skip naming "the build failed"; fi

echo "== summary, $((SECONDS - started)) s in all:"
printf '   %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: $(printf '%s, ' "${failed[@]}" | sed 's/, $//')" >&2
  exit 1
fi
echo "== every phase passed"
