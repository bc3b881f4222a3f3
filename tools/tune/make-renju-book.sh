#!/usr/bin/env bash
# Writes 大师's renju opening book (ai/master/renju_book.txt) again, in three rounds for each side:
# black's move after each standard opening (bench/openings/std26.txt) and each white stone next
# to the others, then after each of those moves and again each white stone next to the others,
# and once more where black's search has not yet found a win on the way; white's the same from
# the opening itself, with black's stones next to the others. Every position is searched for
# $NODES nodes (default 4000000) on a table of its own, so the same engine writes the same book
# however many parts share the work.
#   tools/tune/make-renju-book.sh [BUILD_DIR] [PARTS]   (default: build, 2 processes at once)
# The book is a text file, a position a line (its format: ai/master/opening_book.h), sorted and
# with "=" for black's stones where they are those of the line above; the build checks it and
# puts it into the program (lumora-book-records). A new book changes 大师's play under renju, but
# not its bench signature (lumora-master-signature), whose positions lie beyond the book: the
# commit says so, and the ctests book_test and tune_book_reproduces_its_entries check the book.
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
# The same order on every machine.
export LC_ALL=C
header="lumora-book 1"

# round BOOK OUT [OPTION...]: the book side's moves (black's unless OPTION says --side white) in
# the positions after BOOK (none: after the openings alone).
round() {
    local known=$1 out=$2 k
    shift 2
    local pids=()
    for ((k = 0; k < parts; ++k)); do
        "$tune" book --openings "$root/bench/openings/std26.txt" --nodes "$nodes" \
            ${known:+--book "$known"} "$@" --part "$k" --parts "$parts" >"$work/part-$k.txt" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    { echo "$header"; sort "$work"/part-*.txt; } >"$out"
    rm -f "$work"/part-*.txt
}

# book SIDE: the side's three rounds into $work/SIDE.txt.
book() {
    local side=$1
    round "" "$work/$side-1.txt" --side "$side"
    round "$work/$side-1.txt" "$work/$side-2.txt" --side "$side"
    merge "$work/$side-1.txt" "$work/$side-2.txt" >"$work/$side-12.txt"
    # A score from 29000 (the engine's MateScore less 1000) is a win the side's search has found.
    round "$work/$side-12.txt" "$work/$side-3.txt" --side "$side" --stop-at-score 29000
    merge "$work/$side-12.txt" "$work/$side-3.txt" >"$work/$side.txt"
}

# merge BOOK...: one book of the entries of all, sorted.
merge() {
    echo "$header"
    for book in "$@"; do tail -n +2 "$book"; done | sort
}

book black
book white
{
    echo "$header"
    echo "# 大师's renju opening book, written by tools/tune/make-renju-book.sh"
    echo "# (lumora-tune book, $nodes nodes a position). A position a line, in its canonical form:"
    echo "# black's stones, white's stones, the move, the search's score and depth; \"=\" stands"
    echo "# for the black stones of the line above."
    # The entries for one set of black stones follow each other: each gives its stones once.
    merge "$work/black.txt" "$work/white.txt" | tail -n +2 |
        awk '{ if ($1 == black) $1 = "="; else black = $1; print }'
} >"$root/ai/master/renju_book.txt"
