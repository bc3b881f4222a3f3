#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz_*) with clang into build-fuzz/ and runs each for a while
# (default 20 seconds) on a copy of its seed corpus fuzz/corpus/<name without fuzz_>/, two
# targets at a time (a fuzzer uses one core). The readers of other programs' records (SGF, .psq)
# and of the renju book's maker are small and get half of that each.
# Fails when a target finds a crash; the crashing input is kept in build-fuzz/artifacts/.
#   scripts/fuzz.sh [--build-only | --run-only] [seconds]
#   --build-only  only configure and build the targets (the test command builds them while the
#                 sanitizer tests run); --run-only runs what was built.
set -euo pipefail
cd "$(dirname "$0")/.."
step=all
case "${1:-}" in
  --build-only) step=build; shift ;;
  --run-only) step=run; shift ;;
esac
seconds="${1:-20}"
build="${LUMORA_FUZZ_BUILD_DIR:-build-fuzz}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac

if [ "$step" != run ]; then
  # The preset "fuzz" (CMakePresets.json): clang, the fuzz targets, no window, tests or benchmarks.
  cmake --preset fuzz -B "$build" >/dev/null

  # Only the fuzz targets and what they link are built.
  mapfile -t names < <(ninja -C "$build" -t targets all |
    sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
  if [ ${#names[@]} -eq 0 ]; then
    echo "fuzz.sh: no fuzz_* targets configured" >&2
    exit 1
  fi
  cmake --build "$build" -j2 --target "${names[@]}"
fi
[ "$step" = build ] && exit 0

mapfile -t targets < <(find "$build" -type f -name 'fuzz_*' -perm -u+x -not -path '*/CMakeFiles/*' |
  sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets built in $build" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"

# fuzzOne TARGET: runs one target on a copy of its corpus; its log is $work/NAME.log.
fuzzOne() {
  local exe=$1 name run corpus
  name="$(basename "$exe")"
  corpus="$work/corpus-${name#fuzz_}"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/${name#fuzz_}" ]; then cp -R "fuzz/corpus/${name#fuzz_}/." "$corpus/"; fi
  case "$name" in
    fuzz_sgf | fuzz_psq | fuzz_book) run=$(((seconds + 1) / 2)) ;;
    *) run="$seconds" ;;
  esac
  (cd "$work" && "$exe" -max_total_time="$run" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$corpus" >"$work/$name.log" 2>&1)
}

# Two at a time; each target's result is printed in the order of the targets.
failed=()
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for exe in "${targets[@]:i:2}"; do
    fuzzOne "$exe" &
    pids+=($!)
  done
  for k in "${!pids[@]}"; do
    exe="${targets[i + k]}"
    name="$(basename "$exe")"
    if wait "${pids[k]}"; then
      echo "== $name"
      grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$work/$name.log" || true
    else
      echo "== $name: crashed"
      tail -n 60 "$work/$name.log"
      failed+=("$name")
    fi
  done
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: crashes found by ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "fuzz.sh: no crashes"
