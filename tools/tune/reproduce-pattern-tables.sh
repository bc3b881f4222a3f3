#!/usr/bin/env bash
# Writes the pattern evaluation's tables again:
#   ai/master/eval/pattern_tables.txt        (parts 0 to 9 of the data set, 6 threads: the engine's)
#   tools/tune/data/small_pattern_tables.txt (the committed sample, one thread: the ctest's)
# The data set is not in the repository: with GENERATE=1 it is first played again into
# DATA_DIR (tools/tune/make-samples.sh, 10 parts of 10 000 games, the features playing, as the
# engine that played them did), about 20 minutes on 8 threads.
#   tools/tune/reproduce-pattern-tables.sh DATA_DIR [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
data="${1:?usage: reproduce-pattern-tables.sh DATA_DIR [BUILD_DIR]}"
build="${2:-$root/build}"
tune="$build/tools/tune/lumora-tune"
if [[ ! -x $tune ]]; then
    echo "reproduce-pattern-tables: no lumora-tune in $build (cmake --build $build --target lumora-tune)" >&2
    exit 2
fi
if [[ ${GENERATE:-0} == 1 ]]; then
    BUILD="$build" "$root/tools/tune/make-samples.sh" "$data" 10 0
fi
files=$(printf "$data/part-%d.txt," 0 1 2 3 4 5 6 7 8 9)
"$tune" fit-patterns --data "${files%,}" --hold-every 20 --epochs 8 --batch 1024 --threads 6 \
    --min-count 50 --out "$root/ai/master/eval/pattern_tables.txt"
"$tune" fit-patterns --data "$root/tools/tune/data/scored_sample.txt" --epochs 4 --batch 256 \
    --min-count 30 --hold-every 10 --out "$root/tools/tune/data/small_pattern_tables.txt"
