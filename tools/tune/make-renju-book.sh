#!/usr/bin/env bash
# Writes 大师's renju opening book (ai/master/renju_book.inc) again, in two rounds: black's move
# after each standard opening (bench/openings/std26.txt) and each white stone next to the
# others, then after each of those moves and again each white stone next to the others. Every
# position is searched for $NODES nodes (default 4000000) on a table of its own, so the same
# engine writes the same book however many parts share the work.
#   tools/tune/make-renju-book.sh [BUILD_DIR] [PARTS]   (default: build, 2 processes at once)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
parts="${2:-2}"
nodes="${NODES:-4000000}"
tune="$build/tools/tune/lumora-tune"
if [[ ! -x $tune ]]; then
    echo "make-renju-book: no lumora-tune in $build (cmake --build $build --target lumora-tune)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# round BOOK OUT: black's moves in the positions after BOOK (none: after the openings alone).
round() {
    local known=$1 out=$2 k
    local pids=()
    for ((k = 0; k < parts; ++k)); do
        "$tune" book --openings "$root/bench/openings/std26.txt" --nodes "$nodes" \
            ${known:+--book "$known"} --part "$k" --parts "$parts" >"$work/part-$k.txt" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    sort "$work"/part-*.txt >"$out"
    rm -f "$work"/part-*.txt
}

round "" "$work/first.txt"
round "$work/first.txt" "$work/second.txt"
{
    echo "// Written by tools/tune/make-renju-book.sh (lumora-tune book, $nodes nodes a position):"
    echo "// black's stones, white's stones, black's move, each position in its canonical form."
    sort "$work/first.txt" "$work/second.txt"
} >"$root/ai/master/renju_book.inc"
