#!/usr/bin/env bash
# Writes the learned evaluation's tables again from the committed self-play games:
#   ai/master/eval/eval_weights.inc   (all 1600 games, 12 iterations: the engine's table)
#   tools/tune/data/small_weights.inc (the first 200 games, 6 iterations: the ctest's table)
# and, with GENERATE=1, first plays the games again (tools/tune/data/selfplay.txt, with the
# hand-set evaluation at 3000 nodes a move; the same engine gives the same games).
#   tools/tune/reproduce-tables.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
tune="$build/tools/tune/lumora-tune"
if [[ ! -x $tune ]]; then
    echo "reproduce-tables: no lumora-tune in $build (cmake --build $build --target lumora-tune)" >&2
    exit 2
fi
data="$root/tools/tune/data"
if [[ ${GENERATE:-0} == 1 ]]; then
    "$tune" generate --games 1600 --first-seed 1 --nodes 3000 --opening-stones 4 \
        >"$data/selfplay.txt"
fi
"$tune" fit --data "$data/selfplay.txt" --iterations 12 --out "$root/ai/master/eval/eval_weights.inc"
"$tune" fit --data "$data/selfplay.txt" --games 200 --iterations 6 --out "$data/small_weights.inc"
"$tune" fit --data "$data/selfplay.txt" --validate 300 --out /dev/null
