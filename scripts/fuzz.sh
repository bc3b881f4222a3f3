#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz_*) with clang into build-fuzz/ and runs each for a while
# (default 20 seconds) on a copy of its seed corpus fuzz/corpus/<name without fuzz_>/. The readers
# of other programs' records (SGF, .psq) are small and get half of that each, so that the four
# targets take no more than three times the time.
# Fails when a target finds a crash; the crashing input is kept in build-fuzz/artifacts/.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
build="${LUMORA_FUZZ_BUILD_DIR:-build-fuzz}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac

# The preset "fuzz" (CMakePresets.json): clang, the fuzz targets, no window, tests or benchmarks.
cmake --preset fuzz -B "$build" >/dev/null

# Only the fuzz targets and what they link are built.
mapfile -t names < <(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz_* targets configured" >&2
  exit 1
fi
cmake --build "$build" -j2 --target "${names[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
failed=()
while IFS= read -r exe; do
  name="$(basename "$exe")"
  corpus="$work/corpus-${name#fuzz_}"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/${name#fuzz_}" ]; then cp -R "fuzz/corpus/${name#fuzz_}/." "$corpus/"; fi
  case "$name" in
    fuzz_sgf | fuzz_psq) run=$(( (seconds + 1) / 2 )) ;;
    *) run="$seconds" ;;
  esac
  echo "== $name: ${run}s"
  if (cd "$work" && "$exe" -max_total_time="$run" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" >"$work/$name.log" 2>&1); then
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$work/$name.log" || true
  else
    tail -n 60 "$work/$name.log"
    failed+=("$name")
  fi
done < <(find "$build" -type f -name 'fuzz_*' -perm -u+x -not -path '*/CMakeFiles/*' | sort)

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: crashes found by ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "fuzz.sh: no crashes"
