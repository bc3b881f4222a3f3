#!/usr/bin/env bash
# Plays the fitter's large data set again: self-play games under every rule with the score of
# each search (lumora-tune sample), in parts of 10 000 games, each part from its own seeds, so
# that any part can be played again alone and the whole is the same however it is split.
#   tools/tune/make-samples.sh OUT_DIR [PARTS] [FIRST_PART]   (default: 10 parts from part 0)
#   $BUILD    the build folder (default build)
#   $THREADS  threads of each part (default 8)
#   $EVAL     the evaluation that plays (default features: the committed data set was played by
#             the engine whose learned evaluation was the linear features)
# Part p is games with seeds 10000 p + 1 ... 10000 (p + 1), in OUT_DIR/part-p.txt.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: make-samples.sh OUT_DIR [PARTS] [FIRST_PART]}"
parts="${2:-10}"
first="${3:-0}"
tune="${BUILD:-$root/build}/tools/tune/lumora-tune"
if [[ ! -x $tune ]]; then
    echo "make-samples: no $tune (cmake --build build --target lumora-tune)" >&2
    exit 2
fi
mkdir -p "$out"
for ((p = first; p < first + parts; ++p)); do
    start=$(date +%s)
    "$tune" sample --games 10000 --first-seed $((10000 * p + 1)) --nodes 3000 --nodes-max 48000 \
        --rule mix --openings "$root/bench/openings/std26.txt" --eval "${EVAL:-features}" \
        --threads "${THREADS:-8}" \
        >"$out/part-$p.tmp"
    mv "$out/part-$p.tmp" "$out/part-$p.txt"
    echo "part $p: $(grep -vc '^#' "$out/part-$p.txt") games in $(($(date +%s) - start)) s"
done
