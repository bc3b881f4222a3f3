#!/usr/bin/env bash
# Plays every answer of the shipped puzzles (习题) out against 大师 at MS a move
# (lumora-puzzle-playout): the attacker of a win must make five against 大师's defence, and after
# a holding move of a defence 大师's attack must find no win. JOBS runs share the set, niced.
# Prints every failure and a summary; fails when an answer does not hold.
#
# usage: bench/puzzles/playout.sh [PLAYOUT]
#   PLAYOUT   path of lumora-puzzle-playout (default build/bench/puzzles/lumora-puzzle-playout)
#   $JOBS     runs at once (default 8)
#   $MS       大师's time a move (default 1000)
#   $FILE     a puzzle file to play out in place of the shipped set
#   $OUT      folder for each run's lines (default: a temporary one, removed)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=bench/common.sh
source "$root/bench/common.sh"
playout=${1:-$root/build/bench/puzzles/lumora-puzzle-playout}
jobs=${JOBS:-8}
ms=${MS:-1000}
requireExecutables playout "$playout"
useWorkFolder
file=()
if [[ -n ${FILE:-} ]]; then file=(--file "$FILE"); fi

start=$SECONDS
pids=()
for ((k = 0; k < jobs; k++)); do
    nice "$playout" --time "$ms" --part "$k" --parts "$jobs" "${file[@]}" >"$work/part-$k.txt" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
grep -h '^FAILED' "$work"/part-*.txt || true
awk -v s=$((SECONDS - start)) '/^answers/ { gsub(",", ""); a += $2; h += $4; f += $6 }
     END { printf "answers %d, held %d, failed %d, in %d s\n", a, h, f, s }' "$work"/part-*.txt
if grep -q '^FAILED' "$work"/part-*.txt; then
    echo "playout: FAILED"
    exit 1
fi
echo "playout: every answer holds"
